#pragma once
// The task list of the "Tasks" page: the enabled mark in the first column,
// a failure mark before the status of a task whose last run failed, and,
// for an operator without the right to change tasks, the tasks that only
// administrators may run in grey.
#include "CQELVMethodListCtrl.h"

class CScheduledTasksListCtrl : public CQELVMethodListCtrl {
public:
    // The failure mark: picture 319, the event list's error picture (one
    // picture under one number).
    static UINT FailedMark();
    static constexpr unsigned kEnabledColumn = 0, kStatusColumn = 4;

    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;
    void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style) override;

    // Whether the operator may change tasks (and so run every task).
    void SetMayModify(bool may) { m_bMayModify = may; }
    bool IsGreyed(const QELAttributeContainer* row) const;

private:
    bool m_bMayModify = true;
};
