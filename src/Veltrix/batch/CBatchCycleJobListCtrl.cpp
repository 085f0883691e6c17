/*
 * Paints and sorts the rows of the batch job list from the cells of the method result. A display
 * position is first turned into a result row with GetSortedIndex, and a shown column into its
 * full-layout number with FullColumn, since sorting and left-out columns make both differ.
 * IsKeyJobRow and StateTypeOfRow answer the questions that texts, colours and pictures depend on.
 * The base class does the remaining drawing and comparing.
 */
#include "CBatchCycleJobListCtrl.h"

#include <QPainter>
#include <QTableView>
#include <strings.h>

#include "BatchJobRows.h"
#include "BatchViewIds.h"
#include "CVeltrixApp.h"
#include "MethodResultRowSorter.h"
#include "QELListCtrlSortData.h"
#include "QELMethodParam.h"
#include "QtColor.h"

CBatchCycleJobListCtrl::~CBatchCycleJobListCtrl() = default;

QELVariant CBatchCycleJobListCtrl::ResultCell(int position, const char* column) const
{
    return BatchJobRows::Cell(ShownTable(), GetSortedIndex(position), column);
}

bool CBatchCycleJobListCtrl::IsKeyJobRow(int position) const
{
    try {
        const QELVariant key = ResultCell(position, "batc_id");
        // A "batc_id" that is not null decides alone, and 0 means no key job. The class in "cid"
        // counts only when that cell is null.
        if (!key.isNull()) return key.asLong() != 0;
        const QELVariant cid = ResultCell(position, "cid");
        return !cid.isNull() && strcasecmp(cid.asString().c_str(), "BATC") == 0;
    } catch (...) {
        // A cell that cannot be converted makes the row an ordinary job, so painting goes on.
        return false;
    }
}

long CBatchCycleJobListCtrl::KeyJobOfRow(int position) const
{
    try {
        const QELVariant key = ResultCell(position, "batc_id");
        return key.isNull() ? 0 : key.asLong();
    } catch (...) {
        return 0;
    }
}

int CBatchCycleJobListCtrl::FindJob(const ObjID& id, uint16_t batchJobClass) const
{
    // An object with a row of its own is found directly. Otherwise a batch job is looked for by
    // its number in each row's "batc_id"; a class number of 0 turns that second search off.
    if (const int row = FindItem(id); row >= 0) return row;
    if (!batchJobClass || id.classNum() != batchJobClass) return -1;
    for (int r = 0; r < GetItemCount(); ++r)
        if (KeyJobOfRow(r) == static_cast<long>(id.objNum())) return r;
    return -1;
}

QELString CBatchCycleJobListCtrl::StateTypeOfRow(int position) const
{
    return BatchJobRows::StateType(*this, ShownTable(), GetSortedIndex(position));
}

void CBatchCycleJobListCtrl::GetDisplayText_Order(int item, int, QELString& text, const QELAttributeContainer*,
                                                  const QELVField*)
{
    // The number is the row's place in the result and stays with the job when the list is sorted:
    // result row 6 shows "7" wherever it stands.
    const int row = GetSortedIndex(item);
    text = row < 0 ? QELString() : QELString(std::to_string(row + 1));
}

void CBatchCycleJobListCtrl::GetDisplayText_JobType(int item, int, QELString& text, const QELAttributeContainer*,
                                                    const QELVField*)
{
    text = IsKeyJobRow(item) ? "Key Job" : "";
}

void CBatchCycleJobListCtrl::OnColumnClick(int column)
{
    // "Order" is the result's own order: a click on it drops the sort.
    if (column >= 0 && FullColumn(static_cast<unsigned>(column)) == kOrder) {
        RestoreResultOrder();
        return;
    }
    CStateStatusListCtrl::OnColumnClick(column);
}

int CBatchCycleJobListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key)
{
    const auto* data = static_cast<const QELListCtrlSortData*>(key.data);
    // The sort data names a shown column, so it is mapped before the switch. Without sort data the
    // value is -1 and the base class compares.
    const int full = data && data->col() >= 0 ? FullColumn(static_cast<unsigned>(data->col())) : -1;
    switch (full) {
    case kOrder:
        return 0;  // the rows stay in the order the result gave them
    case kJobType: {
        // The column holds the row's "batc_id": a key job (a batch job
        // stands behind it) sorts after the other jobs, as its "Key Job"
        // shows; a null cell counts as no batch job.
        auto isKeyJob = [](void* const cell) {
            if (!cell) return 0;
            QELVariant v;
            v.fromXmitToTarget(static_cast<const tagQELVARIANT*>(cell));
            return !v.isNull() && v.asULong() != 0 ? 1 : 0;
        };
        // Cells of 17 and null give 1 - 0 = 1, which puts the key job second.
        return isKeyJob(a) - isKeyJob(b);
    }
    case kCurrentState:
    case kDesiredState:
        return MethodResultRowSorter::StateTypeIDSort(a, b, key);
    case kSuccessors:
        return MethodResultRowSorter::StandardReverseSort(a, b, key);
    default:
        return CStateStatusListCtrl::OnSortCompare(a, b, key);
    }
}

void CBatchCycleJobListCtrl::OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected,
                                            RowStyle& style)
{
    const int position = static_cast<int>(item);
    if (GetSortedIndex(position) >= 0) {
        if (IsKeyJobRow(position)) style.background = kKeyBackground;
        // Tested after the key job, so a running key job is light blue and not grey. The base
        // class comes last and receives the finished style.
        if (strcasecmp(StateTypeOfRow(position).c_str(), "RUNNING") == 0) {
            style.background = kRunningBackground;
            style.bold = true;
        }
    }
    CStateStatusListCtrl::OnItemPrePaint(dc, rect, item, selected, style);
}

void CBatchCycleJobListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                                 const QELAttributeContainer* container)
{
    if (!container) {
        CStateStatusListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    const int position = static_cast<int>(item);
    const bool selected = GetCurSel() == position;
    // The picture takes its space from this copy, and the base class then draws the text in what
    // is left.
    QRect rest = rect;
    const QPen pen = dc.pen();
    const int full = FullColumn(column);
    if (full == kOrder) {
        const QELString type = StateTypeOfRow(position);
        // The dot starts in the background colour and so cannot be seen unless the job is
        // completed or running.
        const COLORREF bk = ToColorRef(dc.background().color());
        COLORREF ink = bk, fill = bk;
        if (strcasecmp(type.c_str(), "COMPLETED") == 0) {
            const QColor grey = GetView() ? GetView()->palette().color(QPalette::Disabled, QPalette::Text) : Qt::gray;
            ink = fill = IsKeyJobRow(position) ? RGB(0, 0, 0) : ToColorRef(grey);
        } else if (strcasecmp(type.c_str(), "RUNNING") == 0) {
            ink = RGB(0, 0, 0);
            fill = kRunningBackground;
        }
        DrawDot(dc, rest, ink, fill, 0.5f);
    } else if (full == kJobType) {
        dc.fillRect(rest, dc.background());
        if (IsKeyJobRow(position)) {
            const QSize size = CVeltrixApp::DrawResourceStripImage(dc, IDB_KEY_JOB_STRIP, rest.topLeft(),
                                                                   selected ? 1 : 0, 2, RGB(255, 0, 255));
            // A picture 24 pixels wide moves the text 25 pixels to the right, one of them a gap.
            rest.setLeft(rest.left() + size.width() + 1);
        }
    } else if ((full == kCurrentState || full == kDesiredState) && !selected && !IsKeyJobRow(position)) {
        const QColor grey = GetView() ? GetView()->palette().color(QPalette::Disabled, QPalette::Text) : Qt::gray;
        dc.setPen(grey);
    }
    CStateStatusListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
    // The painter is shared with the cells drawn next, so the grey pen must not outlast this one.
    dc.setPen(pen);
}
