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
//
// The column numbers below are those of the view's full layout; where the
// view leaves columns out, the list maps each shown column to its number.
#include <vector>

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

    // The full-layout number of each shown column, in the order shown (empty: all are shown).
    void SetShownColumns(std::vector<int> columns) { m_shown = std::move(columns); }
    // The full-layout number of a shown column.
    int FullColumn(unsigned shown) const
    {
        return shown < m_shown.size() ? m_shown[shown] : static_cast<int>(shown);
    }

    // The result row shown at a display position: a key job, and the type of its current state.
    bool IsKeyJobRow(int position) const;
    QELString StateTypeOfRow(int position) const;
    // The number of the batch job a row stands for ("batc_id"); 0 for none.
    long KeyJobOfRow(int position) const;
    // The row of an object: its own row, or for a batch job (of the class
    // number given) the key job entry that stands for it; -1 for none.
    int FindJob(const ObjID& id, uint16_t batchJobClass) const;

    void GetDisplayText_Order(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void GetDisplayText_JobType(int item, int col, QELString& text, const QELAttributeContainer* c,
                                const QELVField* f);

    // "Order" keeps the result's order, "Job Type" puts other jobs before
    // key jobs, the states sort by their type names and "#Succ." from the
    // most successors down.
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;
    // A click on "Order" brings the result's order back; any other column sorts.
    void OnColumnClick(int column) override;

    void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style) override;
    using CStateStatusListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;

private:
    std::vector<int> m_shown;
    // The cell of the shown result at a display position and a result column name; null when none.
    QELVariant ResultCell(int position, const char* column) const;
};
