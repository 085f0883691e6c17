/*
 * Queues a string's pointee by address, read only at the flush, and grows the buffer
 * geometrically.
 */
#include "NdrWriter.h"

#include <algorithm>

void NdrWriter::uniqueString(const char* s)
{
    pointer(s != nullptr, [this, s] { stringBody(s); });
}

void NdrWriter::grow(size_t n)
{
    m_buf.resize(std::max({m_buf.size() * 2, m_size + n, size_t(256)}));
}
