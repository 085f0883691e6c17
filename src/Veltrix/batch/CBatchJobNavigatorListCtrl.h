#pragma once
// The list of a batch job navigator pane: the predecessors or successors of
// the navigator's job ("cid", "id", "name" and "CurrentStateID" of each).
// A row that the batch job view also lists stands for the view's live
// object, so its state is current. A key job (class "BATC") is painted on
// grey with the key picture in the first column, an active job light blue
// and bold (the colour set last wins); sorting on the first column puts
// other jobs before key jobs.
#include "CQELVMethodListCtrl.h"

class CBatchJobNavigatorView;

class CBatchJobNavigatorListCtrl : public CQELVMethodListCtrl {
public:
    static constexpr COLORREF kKeyBackground = RGB(192, 192, 192);
    static constexpr COLORREF kActiveBackground = RGB(166, 202, 240);

    ~CBatchJobNavigatorListCtrl() override;

    void SetPane(CBatchJobNavigatorView* pane) { m_pane = pane; }
    // The row's class code and object number; false when the row has none.
    bool RowJob(int position, QELString& cid, unsigned long& number) const;
    bool IsKeyJobRow(int position) const;
    void GetDisplayText_JobType(int item, int col, QELString& text, const QELAttributeContainer* c,
                                const QELVField* f);

    QELAttributeContainer* AttributeContainer(int position) const override;
    using CQELVMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;
    void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style) override;

protected:
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;

private:
    CBatchJobNavigatorView* m_pane = nullptr;
    mutable RPQELLOBObj m_live;  // the batch job view's object a row last stood for
};
