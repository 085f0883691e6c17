/*
 * Keeps model objects in a vector sorted by id and mirrors it in a grid, where row r shows element
 * r - 1. InitFromDlgItem comes first: it sets up the columns and the parent window. AddCICSPlex
 * then inserts objects, and a button press runs OnGoTo, which posts the id of that row's object to
 * the parent.
 */
#include "CCICSPlexGridWnd.h"

#include <QApplication>
#include <QStyle>
#include <QTableView>

#include <algorithm>

#include "ListCtrlMessages.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

using ListCtrlMessages::QELM_REQUESTOBJCHANGE;

namespace {

const StringTable::Entries kStrings{
    {IDS_CICSPLEX_CAPTION, "CICSPlex"},
    {IDS_CICSPLEX_GOTO, "Go To"},
    {IDS_CICSPLEX_NAME_TIP, "Name of CICSPlex that uses this CMAS region"},
    {IDS_CICSPLEX_GOTO_TIP, "Pressing this button will reposition the view to the CICSPlex"},
};

// An empty object first, then by object id.
bool Before(const RPQELLOBObj& a, const RPQELLOBObj& b) {
    // Two empty objects are equal here, neither before the other, which keeps the order valid for
    // lower_bound and allows one empty row at most.
    if (!a || !b) return !a && b;
    return a->objID() < b->objID();
}

}  // namespace

CCICSPlexGridWnd::CCICSPlexGridWnd() {
    m_objects.reserve(64);
    onButtonClicked = [this](int row, int) { OnGoTo(row); };
}

BOOL CCICSPlexGridWnd::InitFromDlgItem(int id, CWnd* parent) {
    if (!ReplaceDlgItem(id, parent)) return FALSE;
    m_pParent = parent;
    const BOOL was = LockUpdate(TRUE);
    SetRowCount(0);
    SetColCount(1);
    SetHeaderText(0, LoadString(IDS_CICSPLEX_CAPTION));
    SetHeaderText(1, LoadString(IDS_CICSPLEX_GOTO));
    SetColumnWeights({6, 4});
    LockUpdate(was);
    return TRUE;
}

bool CCICSPlexGridWnd::AddCICSPlex(const RPQELLOBObj& obj) {
    auto at = std::lower_bound(m_objects.begin(), m_objects.end(), obj, Before);
    // lower_bound finds the first element not before obj; if obj is not before it either, the two
    // have the same id.
    if (at != m_objects.end() && !Before(obj, *at)) return true;
    m_objects.insert(at, obj);
    const BOOL was = LockUpdate(TRUE);
    const int row = static_cast<int>(m_objects.size());
    SetRowCount(row);
    // Only the new last row needs a button, but an insertion shifts names, so ShowNames relabels
    // them all. Adding id 5 to 3 and 9 puts it in row 2 and moves 9 to row 3.
    SetCellKind(row, 1, GridCellKind::PictureButton);
    SetCellPicture(row, 1, QApplication::style()->standardIcon(QStyle::SP_ArrowForward));
    SetTooltip(row, 0, LoadString(IDS_CICSPLEX_NAME_TIP));
    SetTooltip(row, 1, LoadString(IDS_CICSPLEX_GOTO_TIP));
    ShowNames();
    LockUpdate(was);
    return false;
}

void CCICSPlexGridWnd::ShowNames() {
    QELLOBAppLock lock;
    for (size_t i = 0; i < m_objects.size(); ++i)
        SetRowLabel(static_cast<int>(i) + 1, m_objects[i] ? m_objects[i]->name() : QELString());
}

RPQELLOBObj CCICSPlexGridWnd::GetRowObj(int row) const {
    if (row < 1 || row > static_cast<int>(m_objects.size())) return RPQELLOBObj();
    return m_objects[static_cast<size_t>(row) - 1];
}

void CCICSPlexGridWnd::OnGoTo(int row) {
    RPQELLOBObj obj = GetRowObj(row);
    // The id goes only to a parent that takes it; a parent gone before the
    // message arrives leaves it to be freed with the message.
    if (!obj || !m_pParent || !m_pParent->HandlesMessage(QELM_REQUESTOBJCHANGE)) return;
    PostOwnedMessage(m_pParent->GetSafeHwnd(), QELM_REQUESTOBJCHANGE, std::make_unique<ObjID>(obj->objID()));
}
