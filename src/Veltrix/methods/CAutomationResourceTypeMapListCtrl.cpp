/*
 * Paints the enabled column as a flag box in place of text, and leaves other columns, and rows
 * without attributes, to the base list.
 */
#include "CAutomationResourceTypeMapListCtrl.h"

#include <QPainter>

#include "MarkImages.h"
#include "QELAttributeContainer.h"

void CAutomationResourceTypeMapListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column,
                                                             const QRect& rect, const QELAttributeContainer* container)
{
    if (!container || column != kEnabledColumn) {
        CMarkedStatusListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    dc.fillRect(rect, dc.background());
    const ColDesc* d = GetColDesc(static_cast<int>(column));
    const QELVField* flag = d ? container->findAttribute(static_cast<uint32_t>(d->attrId)) : nullptr;
    const bool selected = GetItemState(static_cast<int>(item), LVIS_SELECTED) & LVIS_SELECTED;
    // The box starts 4 pixels left of the cell's middle: a cell at 100 with width 50 gives x =
    // 121.
    MarkImages::DrawFlag(dc, QPoint(rect.left() + rect.width() / 2 - 4, rect.top()), flag, selected);
}
