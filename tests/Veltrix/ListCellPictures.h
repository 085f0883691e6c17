#pragma once
// A list cell as a picture, to tell what the cell shows: the cell as the
// list paints it, and the picture of a cell that shows a mark image
// (MarkImages) and nothing else.
#include <QImage>
#include <QPainter>

#include "CQELMethodListCtrl.h"
#include "MarkImages.h"

namespace celltest {

inline QImage Painted(CQELMethodListCtrl& list, int row, int column, QSize size, bool selected = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    list.PaintCell(p, QRect(QPoint(0, 0), size), row, column, selected, false);
    return image;
}

// The cell's ground (its bottom-right pixel, which no mark reaches) with
// only the mark at the point.
inline QImage MarkOnly(const QImage& painted, QPoint at, bool on, bool selected = false)
{
    QImage image(painted.size(), QImage::Format_RGB32);
    image.fill(painted.pixel(painted.width() - 1, painted.height() - 1));
    QPainter p(&image);
    MarkImages::Draw(p, at, on, selected);
    return image;
}

}  // namespace celltest
