#pragma once
// The list of the automation resource type map view: the view's marks in
// the first column, and a mapping's "enabled" flag as a ticked or empty box
// in the middle of its column, with no text. The column's text ("Yes",
// "No") is what the printed list shows.
#include "CMarkedStatusListCtrl.h"

class CAutomationResourceTypeMapListCtrl : public CMarkedStatusListCtrl {
public:
    static constexpr unsigned kEnabledColumn = 5;

    using CMarkedStatusListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;
};
