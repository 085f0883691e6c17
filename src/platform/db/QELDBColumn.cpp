/*
 * Fills a column's buffer; a null pointer empties it, whatever the size.
 */
#include "QELDBColumn.h"

void QELDBColumn::setBuffer(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_buffer.assign(p, p + (data ? size : 0));
}
