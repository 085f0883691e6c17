/*
 * Looks up a parameter, a column or a cell in transmit records and converts values with
 * fromXmitToTarget; a miss gives an invalid view, -1 or an unfilled value.
 */
#include "QELMethodParam.h"

#include <cstring>

QELMethodParam::QELMethodParam(const tagMETHOD_PARAMS* params, uint32_t index)
{
    if (params && params->params && index < params->count)
        m_param = &params->params[index];
}

QELVariant QELMethodParam::value() const
{
    QELVariant v;
    if (m_param)
        v.fromXmitToTarget(&m_param->value);
    return v;
}

int QELMethodParam::columnDescriptionIndex(const char* name) const
{
    if (!name)
        return -1;
    // columns() is 0 unless the table and its descriptions exist, so the loop body may dereference
    // table() unchecked.
    uint32_t n = columns();
    for (uint32_t c = 0; c < n; ++c) {
        const char* cn = table()->columns->descs[c].name;
        if (cn && std::strcmp(cn, name) == 0)
            return static_cast<int>(c);
    }
    return -1;
}

QELVariant QELMethodParam::cell(uint32_t row, uint32_t col) const
{
    QELVariant v;
    if (const tagQELVARIANT* x = (*this)(row, col))
        v.fromXmitToTarget(x);
    return v;
}
