#pragma once
// The list of the CICS region status view: the alert state arrives as a
// name ("Green", "Yellow", "Red") and is drawn as its colour block with the
// name beside it, sorted by its rank (unknown, green, yellow, red); the
// region has the CICS icon in front of it; a row with unavailable files is
// bold.
#include "CQELVMethodListCtrl.h"

class CCICSStatusListCtrl : public CQELVMethodListCtrl {
public:
    static constexpr int kAlertColumn = 0;
    static constexpr int kRegionColumn = 1;

    CCICSStatusListCtrl() = default;
    ~CCICSStatusListCtrl() override;

    // The code of an alert state name, case ignored: Green 1, Yellow 2, Red 3, anything else 0.
    static long AlertCode(const QELString& name);

    using CQELVMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;
    void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style) override;
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;
};
