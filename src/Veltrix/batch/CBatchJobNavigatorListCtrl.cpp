/*
 * Turns the rows of a navigator pane's list into jobs, and paints and sorts them accordingly. The
 * painting and lookup methods receive a displayed position, and RowJob maps it to a table row and
 * reads the job's class code and number. The key job test rests on RowJob, and so does the search
 * for the batch job view's live object. A row is painted in two steps: OnItemPrePaint chooses its
 * colours, then DrawListViewSubItem puts the picture into the first column.
 */
#include "CBatchJobNavigatorListCtrl.h"

#include <QPainter>
#include <strings.h>

#include "BatchJobRows.h"
#include "BatchViewIds.h"
#include "CBatchJobNavigatorFrame.h"
#include "CBatchJobNavigatorView.h"
#include "CVeltrixApp.h"
#include "QELListCtrlSortData.h"
#include "QELLOBObj.h"

CBatchJobNavigatorListCtrl::~CBatchJobNavigatorListCtrl() = default;

bool CBatchJobNavigatorListCtrl::RowJob(int position, QELString& cid, unsigned long& number) const
{
    try {
        // Cells are addressed by table row, so the displayed position is mapped through the
        // current sort order first.
        const int row = GetSortedIndex(position);
        const QELVariant c = BatchJobRows::Cell(ShownTable(), row, "cid");
        const QELVariant n = BatchJobRows::Cell(ShownTable(), row, "id");
        // A null in either cell means the row names no job, and both outputs stay untouched.
        if (c.isNull() || n.isNull()) return false;
        cid = c.asString();
        number = n.asULong();
        return true;
    } catch (...) {
        // Painting calls this method, so an exception counts as "no job" instead of leaving
        // through the paint code.
        return false;
    }
}

bool CBatchJobNavigatorListCtrl::IsKeyJobRow(int position) const
{
    QELString cid;
    unsigned long number = 0;
    return RowJob(position, cid, number) && strcasecmp(cid.c_str(), "BATC") == 0;
}

void CBatchJobNavigatorListCtrl::GetDisplayText_JobType(int item, int, QELString& text,
                                                        const QELAttributeContainer*, const QELVField*)
{
    text = IsKeyJobRow(item) ? "Key Job" : "";
}

QELAttributeContainer* CBatchJobNavigatorListCtrl::AttributeContainer(int position) const
{
    try {
        QELString cid;
        unsigned long number = 0;
        CBatchJobNavigatorFrame* frame = m_pane ? m_pane->NavigatorFrame() : nullptr;
        RPQELLOBObj live;
        if (frame && RowJob(position, cid, number) && frame->FindJobInJobList(cid.c_str(), number, live) && live) {
            // The member holds the reference that keeps the returned raw pointer alive. The next
            // row that resolves to a live object replaces it, so a caller that keeps the pointer
            // needs its own reference.
            m_live = live;
            return m_live.get();
        }
    } catch (...) {
    }
    return CQELVMethodListCtrl::AttributeContainer(position);
}

void CBatchJobNavigatorListCtrl::OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected,
                                                RowStyle& style)
{
    const int position = static_cast<int>(item);
    if (GetSortedIndex(position) >= 0) {
        if (IsKeyJobRow(position)) style.background = kKeyBackground;
        const QELString type = BatchJobRows::StateType(*this, ShownTable(), GetSortedIndex(position));
        if (strcasecmp(type.c_str(), "ACTIVE") == 0) {
            style.background = kActiveBackground;
            style.bold = true;
        }
    }
    // The base class comes last because it is handed the style with the colours chosen above.
    CQELVMethodListCtrl::OnItemPrePaint(dc, rect, item, selected, style);
}

void CBatchJobNavigatorListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column,
                                                     const QRect& rect, const QELAttributeContainer* container)
{
    QRect rest = rect;
    if (column == 0) {
        // The base class gets only the narrowed rectangle, so the ground under the picture must be
        // filled here. With a cell starting at 0 and a picture 16 wide, the text area starts at
        // 17.
        dc.fillRect(rest, dc.background());
        if (IsKeyJobRow(static_cast<int>(item))) {
            const bool selected = GetItemState(static_cast<int>(item), LVIS_SELECTED) != 0;
            const QSize size = CVeltrixApp::DrawResourceStripImage(dc, IDB_KEY_JOB_STRIP, rest.topLeft(),
                                                                   selected ? 1 : 0, 2, RGB(255, 0, 255));
            rest.setLeft(rest.left() + size.width() + 1);
        }
    }
    CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
}

int CBatchJobNavigatorListCtrl::OnSortCompare(void* const a, void* const b,
                                              const QELMethodResultRowSet::SortKey& key)
{
    const auto* data = static_cast<const QELListCtrlSortData*>(key.data);
    if (data && data->col() == 0) return BatchJobRows::KeyJobsLast(a, b);
    return CQELVMethodListCtrl::OnSortCompare(a, b, key);
}
