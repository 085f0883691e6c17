#include "MarkImages.h"

#include <QPainter>

#include "CVeltrixApp.h"
#include "ImageResources.h"
#include "QELVField.h"

namespace {

constexpr QRgb kKey = qRgb(255, 0, 255);

void DrawMark(QPainter& p, int x, bool on, bool selected)
{
    using MarkImages::kHeight;
    using MarkImages::kWidth;
    if (selected) p.fillRect(QRect(x, 0, kWidth, kHeight), QColor(0, 0, 128));
    const QRect box(x + 1, (kHeight - 10) / 2, 9, 9);
    p.setPen(selected ? Qt::white : QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(box);
    if (on) {
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(box.left() + 2, box.top() + 5, box.left() + 4, box.top() + 7);
        p.drawLine(box.left() + 4, box.top() + 7, box.left() + 8, box.top() + 1);
    }
}

QImage MarkStrip()
{
    QImage image(4 * MarkImages::kWidth, MarkImages::kHeight, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    for (int i = 0; i < 4; ++i) DrawMark(p, i * MarkImages::kWidth, i % 2 == 0, i >= 2);
    return image;
}

const ImageResources::Entries s_images{{MarkImages::IDB_MARK_STRIP, &MarkStrip}};

}  // namespace

QSize MarkImages::Draw(QPainter& dc, QPoint at, bool on, bool selected)
{
    return CVeltrixApp::DrawResourceStripImage(dc, IDB_MARK_STRIP, at, Index(on, selected), 4, RGB(255, 0, 255));
}

bool MarkImages::DrawFlag(QPainter& dc, QPoint at, const QELVField* flag, bool selected)
{
    if (!flag || flag->value().isNull()) return false;
    long value = 0;
    try {
        value = flag->value().asLong();
    } catch (...) {
        return false;
    }
    Draw(dc, at, value != 0, selected);
    return true;
}
