/*
 * Finds a column by linear search; the first of equal names wins.
 */
#include "QELDBRow.h"

#include <strings.h>

const QELDBColumn* QELDBRow::find(const char* name) const
{
    for (const auto& c : m_columns)
        if (name && strcasecmp(c.name().c_str(), name) == 0) return &c;
    return nullptr;
}
