#pragma once
// The list of the batch cycle view: the state list's drawing (alert block,
// ownership mark, priority from the highest down, states by name) with the
// batch cycle picture in front of each schedule.
#include "CStateStatusListCtrl.h"

class CBatchCycleListCtrl : public CStateStatusListCtrl {
public:
    static constexpr int kScheduleColumn = 2;
    ~CBatchCycleListCtrl() override;

    using CStateStatusListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;
};
