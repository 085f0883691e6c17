#pragma once
// The event history's rows: the event's status as a dot (white for a
// cleared event, black otherwise), its alert state as a coloured block, the
// ownership mark in front of the ownership cell; the event's state sorts by
// the names of the states, not by their ids. An object has a row per event:
// each row is an object of its own that holds the event's fields (a
// lightweight object for the row's object), never the object's one facade.
#include "CQELVMethodListCtrl.h"

class CEventHistoryListCtrl : public CQELVMethodListCtrl {
public:
    // The result columns of "GetEventHistory" that are drawn or sorted in their own way.
    enum : int { kStatusColumn = 0, kAlertColumn = 1, kOwnedColumn = 2, kEventStateResultColumn = 9 };

    CEventHistoryListCtrl();

    using CQELVMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;

protected:
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;
};
