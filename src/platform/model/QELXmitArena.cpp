#include "QELXmitArena.h"

#include <cstdlib>
#include <new>

QELXmitArena::~QELXmitArena()
{
    for (void* b : m_blocks)
        std::free(b);
}

void QELXmitArena::grow(size_t bytes)
{
    size_t size = m_next;
    if (size < bytes)
        size = bytes;
    void* b = std::calloc(1, size);
    if (!b)
        throw std::bad_alloc();
    m_blocks.push_back(b);
    m_cur = static_cast<uint8_t*>(b);
    m_left = size;
    if (m_next < 16 * 1024 * 1024)
        m_next *= 2;
}
