/*
 * Keeps a column's bytes as its own copy and finds a row's first column of a given name, ignoring
 * case.
 */
#include "QELDBRow.h"

#include <strings.h>

void QELDBColumn::setBuffer(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_buffer.assign(p, p + (data ? size : 0));
}

const QELDBColumn* QELDBRow::find(const char* name) const
{
    for (const auto& c : m_columns)
        if (name && strcasecmp(c.name().c_str(), name) == 0) return &c;
    return nullptr;
}
