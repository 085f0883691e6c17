/*
 * Gives the history lists row objects of their own and marks key jobs while a row is painted.
 * Painting runs through three overrides that extend the base class: the row's background is chosen
 * first, then each cell is drawn, then the font is restored. IsKeyJobRow is the one test behind
 * the grey, the picture and the "Key Job" text, so the three agree.
 */
#include "CBatchHistoryListCtrl.h"

#include <QPainter>

#include <strings.h>

#include "BatchViewIds.h"
#include "CVeltrixApp.h"
#include "QELLightweightLOBObj.h"

CBatchHistoryListCtrl::CBatchHistoryListCtrl()
{
    // Set in the constructor, so the maker is in place before any row arrives, in the derived job
    // list as well.
    SetListRowObjectMaker([](QELVFieldV& fields) -> QELAttributeContainer* { return new QELLightweightLOBObj(fields); });
}

CBatchHistoryListCtrl::~CBatchHistoryListCtrl() = default;

CBatchCycleJobHistListCtrl::~CBatchCycleJobHistListCtrl() = default;

// The display position is first turned into a table row, because sorting moves rows: if position 0
// shows table row 7, the cell read is row 7 of "obj_cid". Painting calls this, so an exception
// ends here as false instead of leaving the paint code.
bool CBatchCycleJobHistListCtrl::IsKeyJobRow(int position) const
{
    try {
        const int row = GetSortedIndex(position);
        const QELMethodParam& table = ShownTable();
        const int col = row < 0 ? -1 : table.columnDescriptionIndex("obj_cid");
        if (col < 0) return false;
        const QELVariant cid = table.cell(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
        return !cid.isNull() && strcasecmp(cid.asString().c_str(), "BATC") == 0;
    } catch (...) {
        return false;
    }
}

void CBatchCycleJobHistListCtrl::GetDisplayText_JobType(int item, int, QELString& text, const QELAttributeContainer*,
                                                        const QELVField*)
{
    text = IsKeyJobRow(item) ? "Key Job" : "";
}

void CBatchCycleJobHistListCtrl::OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected,
                                                RowStyle& style)
{
    // The grey goes into the style before the base class runs, so the base sees it and has the
    // last word on the style.
    if (IsKeyJobRow(static_cast<int>(item))) style.background = kKeyBackground;
    CBatchHistoryListCtrl::OnItemPrePaint(dc, rect, item, selected, style);
}

void CBatchCycleJobHistListCtrl::OnItemPostPaint(QPainter& dc, const QRect& rect, unsigned item,
                                                 const RowStyle& style)
{
    CBatchHistoryListCtrl::OnItemPostPaint(dc, rect, item, style);
    RestoreFont(dc);
}

void CBatchCycleJobHistListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                                     const QELAttributeContainer* container)
{
    QRect rest = rect;
    if (container && column == kJobTypeColumn) {
        // The whole cell is cleared first, because the base class is later given only the part to
        // the right of the picture.
        dc.fillRect(rest, dc.background());
        const int position = static_cast<int>(item);
        if (IsKeyJobRow(position)) {
            // The current row uses picture 1 of the strip, other rows picture 0. The text then
            // starts one pixel after the picture: a left edge of 100 and a width of 16 give 117.
            const QSize size = CVeltrixApp::DrawResourceStripImage(dc, IDB_KEY_JOB_STRIP, rest.topLeft(),
                                                                   GetCurSel() == position ? 1 : 0, 2, RGB(255, 0, 255));
            rest.setLeft(rest.left() + size.width() + 1);
        }
    }
    // The cast makes the call pick the overload that takes a const rectangle.
    CBatchHistoryListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
}
