#pragma once
// A status list whose first column shows the view's marks: a box, ticked
// for a marked row, on the selection colour for a selected one.
#include "CQELVMethodListCtrl.h"

class StatusRowMarks;

class CMarkedStatusListCtrl : public CQELVMethodListCtrl {
public:
    CMarkedStatusListCtrl() = default;
    ~CMarkedStatusListCtrl() override;

    void SetMarks(const StatusRowMarks* marks) { m_marks = marks; }

    using CQELVMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;

private:
    const StatusRowMarks* m_marks = nullptr;
};
