/*
 * Draws the mark column of a status list as a box for the row's mark and selection, and hands the
 * other cells to the base list.
 */
#include "CMarkedStatusListCtrl.h"

#include <QPainter>

#include "MarkImages.h"
#include "StatusRowMarks.h"
#include "StatusViewIds.h"

CMarkedStatusListCtrl::~CMarkedStatusListCtrl() = default;

void CMarkedStatusListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                                const QELAttributeContainer* container)
{
    // Without a container or marks, the mark column too goes to the base.
    if (!container || column != StatusRowMarks::kMarkColumn || !m_marks) {
        CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    const bool selected = GetItemState(static_cast<int>(item), LVIS_SELECTED) & LVIS_SELECTED;
    MarkImages::Draw(dc, rect.topLeft(), m_marks->IsRowMarked(static_cast<int>(item)) != 0, selected);
}
