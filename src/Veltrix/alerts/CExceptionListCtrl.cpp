/*
 * Moves the highlight of an alert list when a registered window message names another (alert
 * state, priority) pair. The constructor routes the message to the handler, which stores the pair
 * in the base list, clears the selection and repaints the rows affected.
 */
#include "CExceptionListCtrl.h"

#include <QTableView>

#include "WindowMessages.h"

const UINT WM_QEL_DISPLAY_ALERTSTATE_PRIORITY = RegisterWindowMessage("WM_QEL_DISPLAY_ALERTSTATE_PRIORITY");

CExceptionListCtrl::CExceptionListCtrl()
{
    AddMessageHandler(WM_QEL_DISPLAY_ALERTSTATE_PRIORITY,
                      [this](WPARAM w, LPARAM l) { return OnDisplayAlertStatePriority(w, l); });
}

CExceptionListCtrl::~CExceptionListCtrl() = default;

void CExceptionListCtrl::RedrawRow(int item) { RedrawItems(item, item); }

LRESULT CExceptionListCtrl::OnDisplayAlertStatePriority(WPARAM, LPARAM lParam)
{
    // The low word is the state and the high word the priority: 0x00050002 gives (2, 5).
    const Pair now{LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))};
    if (now == Highlighted()) return 0;
    const Pair old = Highlighted();
    // Stored before the redraws, because painting compares each row with this pair.
    SetHighlighted(now);
    // The highlight shows only on rows that are not selected.
    for (int item = GetNextItem(-1, LVNI_FOCUSED | LVNI_SELECTED); item >= 0;
         item = GetNextItem(-1, LVNI_FOCUSED | LVNI_SELECTED))
        SetItemState(item, 0, LVIS_FOCUSED | LVIS_SELECTED);
    // Rows of (0, 0) are never highlighted: they need no redraw.
    const Pair none{0, 0};
    for (int item = 0; item < GetItemCount(); ++item) {
        Pair pair;
        if (RowPair(AttributeContainer(item), pair) && pair != none && (pair == old || pair == now)) RedrawRow(item);
    }
    if (QTableView* view = GetView()) view->viewport()->update();
    return 0;
}
