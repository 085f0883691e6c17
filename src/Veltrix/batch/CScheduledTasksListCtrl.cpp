/*
 * Adds task marks and greying to the ordinary method list. Before a row is painted, its text
 * colour is settled from the task's tag and the operator's right; then each cell is drawn, with
 * the enabled and status columns handled here and the rest passed to the base. Values are read
 * through one helper that turns every kind of absence into null.
 */
#include "CScheduledTasksListCtrl.h"

#include <QPainter>

#include "CNTEventViewerCtrl.h"
#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "MarkImages.h"
#include "QELAttributeContainer.h"
#include "TaskFields.h"

namespace {
const QELVField* Field(const QELAttributeContainer* row, const char* name)
{
    // An id of 0 counts as an unknown attribute, so a null row, an unknown name, a missing field
    // and a null value all look the same to callers.
    const uint32_t id = CQELAttributePage::AttrId(name);
    const QELVField* f = row && id ? row->findAttribute(id) : nullptr;
    return f && !f->isNull() ? f : nullptr;
}
}  // namespace

UINT CScheduledTasksListCtrl::FailedMark()
{
    // One picture under its number: the event list's error picture.
    return CNTEventViewerCtrl::EventTypeBitmap(1);
}

bool CScheduledTasksListCtrl::IsGreyed(const QELAttributeContainer* row) const
{
    if (m_bMayModify || !row) return false;
    const QELVField* tag = Field(row, "tagadditionalinfo");
    // A task without a tag is judged by an empty text, not skipped.
    return !TaskFields::OperatorMayRun(tag ? tag->asString() : QELString());
}

void CScheduledTasksListCtrl::OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected,
                                            RowStyle& style)
{
    // The base goes first so that the grey set afterwards replaces its text colour, not the
    // reverse.
    CQELVMethodListCtrl::OnItemPrePaint(dc, rect, item, selected, style);
    if (IsGreyed(AttributeContainer(static_cast<int>(item)))) style.text = RGB(128, 128, 128);
}

void CScheduledTasksListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                                  const QELAttributeContainer* container)
{
    const bool selected = GetItemState(static_cast<int>(item), LVIS_SELECTED) & LVIS_SELECTED;
    if (column == kEnabledColumn) {
        if (const QELVField* enabled = Field(container, "enabled")) {
            MarkImages::Draw(dc, rect.topLeft(), enabled->asLong() != 0, selected);
        }
        // Returns even when there is no value, so the base does not draw the column's own text.
        return;
    }
    if (column == kStatusColumn) {
        const QELVField* level = Field(container, "lastruncompletionlevel");
        const QELVField* date = Field(container, "lastrundate");
        // Level 0 alone is not enough: the task must also have a run date above 0, so one with
        // level 0 and date 0 gets no mark.
        if (level && date && level->asLong() == 0 && date->asLong() > 0) {
            const QSize size =
                CVeltrixApp::DrawResourceStripImage(dc, FailedMark(), rect.topLeft(), 0, 1, RGB(255, 0, 255));
            QRect rest = rect;
            // The status text starts one pixel past the mark: with left at 100 and a mark 16 wide,
            // it starts at 117.
            rest.setLeft(rect.left() + size.width() + 1);
            const QRect& shifted = rest;
            CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, shifted, container);
            return;
        }
    }
    CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
}
