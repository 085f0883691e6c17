/*
 * Fills the field vector it derives from with the cells of one table row; both constructors set
 * m_row before build() reads it.
 */
#include "QELMethodResultRowAttributeSet.h"

#include "QELAbstractApp.h"

QELMethodResultRowAttributeSet::QELMethodResultRowAttributeSet(const tagMETHOD_PARAM& param, uint32_t row)
    : m_row(row)
{
    build(QELMethodParam(param));
}

QELMethodResultRowAttributeSet::QELMethodResultRowAttributeSet(const QELMethodParam& param, uint32_t row)
    : m_row(row)
{
    build(param);
}

void QELMethodResultRowAttributeSet::build(const QELMethodParam& param)
{
    uint32_t n = param.columns();
    // A row past the end, or a parameter without a table, leaves the set empty.
    if (m_row >= param.entries())
        return;
    reserve(n);
    for (uint32_t c = 0; c < n; ++c) {
        // Not null here, because c stays below columns().
        const tagQELCOLUMNDESC* d = param.columnDescription(c);
        uint32_t id = static_cast<uint32_t>(d->id);
        if (!id && d->name && g_theQELAbstractApp)
            id = g_theQELAbstractApp->stringToId(d->name);
        QELVField& f = emplace_back(id, param.cell(m_row, c));
        if (d->name)
            f.setName(d->name);
    }
}
