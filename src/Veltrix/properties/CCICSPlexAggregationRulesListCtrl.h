#pragma once
// The rules list of a CICSPlex's "Aggregation" page: a rule's "Enabled" and
// "Exclusive" flags are shown as ticked or empty boxes, with no text; the
// rows sort by the flags' values as by every other column's.
#include "CQELVMethodListCtrl.h"

class CCICSPlexAggregationRulesListCtrl : public CQELVMethodListCtrl {
public:
    static constexpr unsigned kEnabledColumn = 0, kExclusiveColumn = 1;

    using CQELVMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;
};
