#pragma once
// The data of one sort key of a method-result list: the list column it
// belongs to, the result column it sorts, the column's attribute id and
// value type, and the list that owns the key.
#include "QELXmitRecords.h"

class CQELMethodListCtrl;

class QELListCtrlSortData {
public:
    QELListCtrlSortData(int col, int resultSetCol, unsigned long id, tagQELVARIANT_TYPE vType,
                        CQELMethodListCtrl* instance)
        : m_col(col), m_resultSetCol(resultSetCol), m_id(id), m_vType(vType), m_instance(instance)
    {
    }
    QELListCtrlSortData(const QELListCtrlSortData&) = default;
    QELListCtrlSortData& operator=(const QELListCtrlSortData&) = default;

    int col() const { return m_col; }
    int resultSetCol() const { return m_resultSetCol; }
    unsigned long id() const { return m_id; }
    tagQELVARIANT_TYPE vType() const { return m_vType; }
    CQELMethodListCtrl* instance() const { return m_instance; }

private:
    int m_col;
    int m_resultSetCol;
    unsigned long m_id;
    tagQELVARIANT_TYPE m_vType;
    CQELMethodListCtrl* m_instance;
};
