/*
 * Draws a child event list in which two columns show a readable class name instead of the stored
 * code. DrawListViewSubItem leaves the other columns, raw mode and rows without a container to the
 * base list, and uses ClassText for the rest.
 */
#include "CChildEventListCtrl.h"

#include <QPainter>

#include "CQELAttributePage.h"
#include "QELAttributeContainer.h"
#include "QELLOBApp.h"
#include "QELMetaRows.h"
#include "QELVField.h"

CChildEventListCtrl::CChildEventListCtrl(BOOL rawMode) : m_bRaw(rawMode)
{
    for (const char* name : {"EventCID", "LinkedCID"}) CQELAttributePage::AttrId(name);
}

QELString CChildEventListCtrl::ClassText(const QELString& code)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const ObjClassRow* row = model && !code.empty() ? model->objClass(code.c_str()) : nullptr;
    // The label wins over the description, and the code itself is the last resort, also when there
    // is no model or the code is empty.
    if (!row) return code;
    if (!row->label.empty()) return row->label;
    return row->descr.empty() ? code : row->descr;
}

void CChildEventListCtrl::DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                                              const QELAttributeContainer* container)
{
    if (m_bRaw || (column != 2 && column != 4) || !container) {
        CExcpMsgListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    const QBrush background = UseRowBackground(dc, container);
    const QELVField* field = container->findAttribute(CQELAttributePage::AttrId(column == 2 ? "LinkedCID" : "EventCID"));
    if (field) DrawItemColumn(dc, ClassText(field->asString()).c_str(), rect, column);
    // Puts back the brush that UseRowBackground returned, so the next cell does not inherit this
    // row's setting.
    dc.setBackground(background);
}
