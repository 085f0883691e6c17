#pragma once
// The lists of the batch history views. Each row is an object of its own,
// made from the row's fields: a history row holds past states, which must
// never be written onto the cycle or job that other views show.
//
// The job history's list paints a key job's row (its "obj_cid" is "BATC",
// in any case) on grey with the key picture in its "Job Type" column.
#include "CStateStatusListCtrl.h"

class CBatchHistoryListCtrl : public CStateStatusListCtrl {
public:
    CBatchHistoryListCtrl();
    ~CBatchHistoryListCtrl() override;
};

class CBatchCycleJobHistListCtrl : public CBatchHistoryListCtrl {
public:
    static constexpr int kJobTypeColumn = 1;
    static constexpr COLORREF kKeyBackground = RGB(192, 192, 192);

    ~CBatchCycleJobHistListCtrl() override;

    // Whether the row shown at a display position is a key job's; false when it cannot be read.
    bool IsKeyJobRow(int position) const;
    void GetDisplayText_JobType(int item, int col, QELString& text, const QELAttributeContainer* c,
                                const QELVField* f);

    void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style) override;
    void OnItemPostPaint(QPainter& dc, const QRect& rect, unsigned item, const RowStyle& style) override;
    using CStateStatusListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;
};
