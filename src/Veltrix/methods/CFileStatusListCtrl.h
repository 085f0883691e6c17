#pragma once
// The list of the file status view: the marks (CMarkedStatusListCtrl), the
// file icon in front of the DD name, and the priority column
// compared by rank rather than by text (the rank of the second value minus
// that of the first; a missing value after any other).
#include "CMarkedStatusListCtrl.h"

class CFileStatusListCtrl : public CMarkedStatusListCtrl {
public:
    CFileStatusListCtrl() = default;
    ~CFileStatusListCtrl() override;

    // The rank of a priority text (case ignored): Critical 1 ... Ignore 5,
    // InheritFromEvent 6, anything else 9999.
    static int PriorityRank(const QELString& text);

    using CMarkedStatusListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;

protected:
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;
};
