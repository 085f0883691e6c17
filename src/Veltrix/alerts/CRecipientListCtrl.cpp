/*
 * Draws the class and id cells of a recipient list row from the row's object and leaves the later
 * columns to the base list control. The drawing method asks the text method for columns 0 and 1
 * and paints nothing when that returns false.
 */
#include "CRecipientListCtrl.h"

#include "ObjID.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELMetaRows.h"

bool CRecipientListCtrl::CellText(const QELAttributeContainer* container, unsigned column, QELString& text)
{
    if (!container || !g_theQELAbstractApp || column > 1) return false;
    QELLOBAppLock lock;
    const QELVField* cid = container->findAttribute("DescendentCID");
    const ObjClassRow* cls = cid && !cid->isNull() ? g_theQELAbstractApp->objClass(cid->asString().c_str()) : nullptr;
    if (!cls) return false;
    if (column == 0) {
        // The class as the operator knows it ("Batch Cycle"), not its table stem.
        text = !cls->label.empty() ? cls->label : !cls->descr.empty() ? cls->descr : cls->name;
        return true;
    }
    const QELVField* id = container->findAttribute("DescendentID");
    // A null or absent id reads as 0, so the row is shown as covering the whole class, just as a
    // stored 0 is.
    const uint32_t number = id && !id->isNull() ? static_cast<uint32_t>(id->asULong()) : 0;
    text = number == 0 ? QELString("0 - <All>") : ObjID(number, cls->cno).asString();
    return true;
}

void CRecipientListCtrl::DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                                             const QELAttributeContainer* container)
{
    if (column >= 2) {
        CQELListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    QELString text;
    if (CellText(container, column, text)) DrawItemColumn(dc, text.c_str(), rect, column);
}
