#pragma once
// The list of the batch job view. A key job (a row whose "batc_id" names a
// batch job) is painted on grey with the key picture in its "Job Type"
// column; a running job (the type of its current state, after the class in
// the state's name, is "RUNNING") light blue and bold. The first column
// shows the row's place in the result and a dot by its state: black for a
// completed key job, grey for another completed job, blue for a running one.
// The state texts of a job that is no key job are grey while the row is not
// selected.
//
// Whether a row is a key job, and its state, are read from the result row
// itself; nothing is written onto the rows' objects, which other views share.
#include "CStateStatusListCtrl.h"

class CBatchCycleJobListCtrl : public CStateStatusListCtrl {
public:
    enum Column {
        kOrder = 0, kAlert = 1, kOwnership = 2, kJobType = 3, kJob = 4, kCurrentState = 5,
        kPriority = 17, kSuccessors = 16, kDesiredState = 23
    };
    static constexpr COLORREF kKeyBackground = RGB(192, 192, 192);
    static constexpr COLORREF kRunningBackground = RGB(166, 202, 240);

    ~CBatchCycleJobListCtrl() override;

    // The result row shown at a display position: a key job, and the type of its current state.
    bool IsKeyJobRow(int position) const;
    QELString StateTypeOfRow(int position) const;
    // The number of the batch job a row stands for ("batc_id"); 0 for none.
    long KeyJobOfRow(int position) const;

    void GetDisplayText_Order(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void GetDisplayText_JobType(int item, int col, QELString& text, const QELAttributeContainer* c,
                                const QELVField* f);

    void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style) override;
    using CStateStatusListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;

private:
    // The cell of the shown result at a display position and a result column name; null when none.
    QELVariant ResultCell(int position, const char* column) const;
};
