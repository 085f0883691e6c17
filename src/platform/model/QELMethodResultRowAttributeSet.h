#pragma once
// One row of a method result seen as attribute fields: one field per
// column, in column order, whose value is the cell (a null value for a null
// cell) and whose name is the column's name. The field's attribute id is
// the column description's id when it has one, else the id that the
// application gives the column name (QELAbstractApp::stringToId), else 0.
#include "QELMethodParam.h"
#include "QELVFieldV.h"

class QELMethodResultRowAttributeSet : public QELVFieldV {
public:
    QELMethodResultRowAttributeSet(const tagMETHOD_PARAM& param, uint32_t row);
    QELMethodResultRowAttributeSet(const QELMethodParam& param, uint32_t row);

    uint32_t row() const { return m_row; }

private:
    void build(const QELMethodParam& param);
    uint32_t m_row;
};
