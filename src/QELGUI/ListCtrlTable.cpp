/*
 * Fills a report list with the objects linked from one attribute and binds a cell to each field
 * found. Initialize must come before Reset, since Reset needs the list and the attribute id.
 */
#include "ListCtrlTable.h"

#include "CQELListCtrl.h"
#include "ModelLockScope.h"
#include "QELLinkVAttribute.h"
#include "QELLinkVLOBObjIterator.h"
#include "QELVField.h"

int ListCtrlTable::Initialize(CQELListCtrl& list, unsigned long attributeId)
{
    m_list = &list;
    m_attributeId = attributeId;
    return 1;
}

int ListCtrlTable::Reset(QELAttributeContainer* container)
{
    // Stored before the checks, so Container() returns the new object even when Reset fails.
    m_container = container;
    if (!container || !m_list) return 0;
    ModelLockScope model;
    m_field = container->findAttribute(static_cast<uint32_t>(m_attributeId));
    if (!m_field) return 0;
    // Done only once the attribute is found, and before Load replaces the rows that the old cells
    // belonged to.
    ClearAndDestroy();
    QELLinkVAttribute links(container, m_field->asString());
    QELLinkVLOBObjIterator objects(links.iterator(), QELLinkArg::DST);
    m_list->Load(objects, this, 0);
    // One row of cells per list row, each bound to its object's field.
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        QELAttributeContainer* obj = m_list->AttributeContainer(row);
        if (!obj) continue;
        for (int col = 0; col < m_list->GetColDescCount(); ++col) {
            QELVField* f = obj->findAttribute(static_cast<uint32_t>(m_list->GetColDesc(col)->attrId));
            // An object without the column's attribute leaves that cell unbound.
            if (f) (*this)[unsigned(row)][unsigned(col)].Initialize(m_list, 0, f);
        }
    }
    return QELCtrlTable::Reset();
}

int ListCtrlTable::GetCurRow(ListCtrlRow*& row, int& index)
{
    row = nullptr;
    index = m_list ? m_list->GetCurSel() : -1;
    if (index == -1) return 0;
    // A selected row without an object gives 0, with index still set.
    if (!m_list->AttributeContainer(index)) return 0;
    row = &(*this)[unsigned(index)];
    return 1;
}
