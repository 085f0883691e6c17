/*
 * Draws and sorts specially the columns that a Layout names, and leaves the other work to
 * CQELVMethodListCtrl. Drawing and sorting both compare a column's index with m_layout, so the
 * layout must match the order in which the columns were added. A mark or icon takes its width off
 * the left of the cell, and the base class then draws the same cell in the rectangle that remains.
 */
#include "CStateStatusListCtrl.h"

#include <QPainter>

#include "CVeltrixApp.h"
#include "KnownAlertState.h"
#include "MethodResultRowSorter.h"
#include "QELAbstractApp.h"
#include "QELListCtrlSortData.h"
#include "StateListIds.h"

CStateStatusListCtrl::~CStateStatusListCtrl() = default;

UINT CStateStatusListCtrl::ClassIcon(const QELString& cid)
{
    if (cid == "CICS") return IDB_CLASS_CICS;
    if (cid == "DB2") return IDB_CLASS_DB2;
    if (cid == "BATC") return IDB_CLASS_BATC;
    return 0;
}

// The column comes from the key's data; without data col is -1 and the base class compares. The
// col >= 0 tests keep that -1 from matching a layout entry that is -1 for none.
int CStateStatusListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key)
{
    const auto* data = static_cast<const QELListCtrlSortData*>(key.data);
    const int col = data ? data->col() : -1;
    if (col >= 0 && col == m_layout.priority) return MethodResultRowSorter::StandardReverseSort(a, b, key);
    if (col >= 0 && (col == m_layout.currentState || col == m_layout.desiredState))
        return MethodResultRowSorter::StateTypeIDSort(a, b, key);
    if (col >= 0 && col == m_layout.classLabel) return MethodResultRowSorter::CIDLabelSort(a, b, key);
    return CQELVMethodListCtrl::OnSortCompare(a, b, key);
}

void CStateStatusListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                               const QELAttributeContainer* container)
{
    QRect rest = rect;
    const int col = static_cast<int>(column);
    auto field = [&](const char* name) -> const QELVField* {
        return container && g_theQELAbstractApp ? container->findAttribute(g_theQELAbstractApp->stringToId(name))
                                                : nullptr;
    };
    if (col == m_layout.alert) {
        // The status views' rows carry "AlertStateID", the histories' "alertStateID".
        const QELVField* f = field("AlertStateID");
        if (!f) f = field("alertStateID");
        // Only a known alert state has a colour: an unknown one is never drawn green.
        if (KnownAlertState(f)) DrawSubItem_AlertStateColor(dc, rest, *f);
        else DrawSubItem_ColorBlock(dc, rest, 0, 1);
    } else if (col == m_layout.ownership) {
        dc.fillRect(rest, dc.background());
        const QELVField* owned = field("HasOwnershipNote");
        if (owned && !owned->value().isNull() && owned->value().asLong() != 0) {
            const QSize size =
                CVeltrixApp::DrawResourceStripImage(dc, IDB_OWNERSHIP_MARK, rest.topLeft(), 0, 1, RGB(255, 0, 255));
            // The rest of the cell starts one pixel after the mark: with left at 0 and a mark 10
            // wide, left becomes 11.
            rest.setLeft(rest.left() + size.width() + 1);
        }
    } else if (col == m_layout.classIcons) {
        const QELVField* cid = field("cid");
        // A missing or null cid, or a code without an icon, gives 0, so nothing is drawn and the
        // text keeps the whole cell.
        if (UINT icon = cid && !cid->value().isNull() ? ClassIcon(cid->value().asString()) : 0) {
            const QSize size = CVeltrixApp::DrawResourceStripImage(dc, icon, rest.topLeft(), 0, 1, RGB(255, 0, 255));
            rest.setLeft(rest.left() + size.width() + 1);
        }
    }
    CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
}
