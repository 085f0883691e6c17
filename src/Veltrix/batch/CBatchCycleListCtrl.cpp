/*
 * Draws a picture at the left of each schedule cell that has a row container, then leaves the text
 * and all other cells to the base list.
 */
#include "CBatchCycleListCtrl.h"

#include <QPainter>

#include "BatchViewIds.h"
#include "CVeltrixApp.h"

CBatchCycleListCtrl::~CBatchCycleListCtrl() = default;

void CBatchCycleListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                              const QELAttributeContainer* container)
{
    QRect rest = rect;
    if (container && column == kScheduleColumn) {
        // The whole cell is filled first because the base receives only the part right of the
        // picture.
        dc.fillRect(rest, dc.background());
        const QSize size =
            CVeltrixApp::DrawResourceStripImage(dc, IDB_BATCH_CYCLE_SMALL, rest.topLeft(), 0, 1, RGB(255, 0, 255));
        // A 16-pixel picture in a cell starting at 40 moves the left edge to 57; the right edge
        // stays.
        rest.setLeft(rest.left() + size.width() + 1);
    }
    CStateStatusListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
}
