#pragma once
// The marks of the console's lists: bitmap 332, a strip of four 12 x 16
// images, a box ticked or empty, then the same two on the selection
// colour. A list shows in one cell a row's mark, or a flag of the row
// ("Enabled", "Exclusive") that is on or off, with no text.
#include <QPoint>
#include <QSize>

#include "UiDefs.h"

class QPainter;
class QELVField;

namespace MarkImages {
enum : UINT { IDB_MARK_STRIP = 332 };
constexpr int kWidth = 12, kHeight = 16;

// The image of the strip: 0 on, 1 off, plus 2 on a selected row.
constexpr int Index(bool on, bool selected) { return (on ? 0 : 1) + (selected ? 2 : 0); }
// Draws that image with its top-left corner at the point; its size.
QSize Draw(QPainter& dc, QPoint at, bool on, bool selected);
// Draws the image of a flag field (on when its value is not 0); nothing for
// a missing or empty field, or one that is no number. Whether it drew.
bool DrawFlag(QPainter& dc, QPoint at, const QELVField* flag, bool selected);
}  // namespace MarkImages
