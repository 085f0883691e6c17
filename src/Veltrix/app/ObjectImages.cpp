#include "ObjectImages.h"

#include <QPainter>
#include <QPolygon>
#include <mutex>

#include "ImageResources.h"
#include "QELGUIImage.h"
#include "ResourceIds.h"

namespace {

constexpr int kSize = 45;
const QColor kKey(255, 0, 255);
const QColor kOutline(20, 20, 20);
const QColor kYellow(250, 205, 20);
const QColor kRed(225, 30, 30);

// Keyed pictures are drawn without antialiasing: a blended edge would
// leave a pink fringe where the key is cut out.
QImage Canvas()
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kKey);
    return image;
}

// An alert triangle with an exclamation mark in the top right corner.
void DrawAlert(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    p.drawPolygon(QPolygon({QPoint(35, 1), QPoint(44, 18), QPoint(26, 18)}));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawRect(34, 6, 2, 7);
    p.drawRect(34, 15, 2, 2);
}

// A person (head and shoulders): the owner of the object. It stands in the
// corner, or left of an alert triangle beside it.
void DrawOwner(QPainter& p, int left)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(60, 110, 200));
    p.drawRoundedRect(left, 10, 14, 8, 3, 3);
    p.setBrush(QColor(245, 205, 170));
    p.drawEllipse(left + 3, 1, 8, 8);
}

QImage Overlay(const QColor* alert, bool owned)
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (alert) DrawAlert(p, *alert);
    if (owned) DrawOwner(p, alert ? 10 : 30);
    return image;
}

// The pattern: light diagonal hatching over the whole cell.
QImage Pattern()
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor(245, 245, 245));
    QPainter p(&image);
    p.setPen(QColor(210, 210, 215));
    for (int d = -kSize; d < kSize; d += 6) p.drawLine(d, kSize, d + kSize, 0);
    return image;
}

// The default object: a grey cabinet with a question mark.
QImage DefaultObject()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(195, 200, 210));
    p.drawRect(9, 6, 26, 34);
    p.setBrush(QColor(150, 158, 172));
    p.drawRect(9, 36, 26, 4);
    p.setPen(QColor(60, 70, 90));
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(9, 6, 26, 30), Qt::AlignCenter, "?");
    return image;
}

QImage ProgramBitmap(unsigned int id) { return ImageResources::LoadBitmapImage(id); }

}  // namespace

void InstallObjectImages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ImageResources::AddBitmap(IDB_STATE_PATTERN, &Pattern);
        ImageResources::AddBitmap(IDB_STATE_YELLOW, [] { return Overlay(&kYellow, false); });
        ImageResources::AddBitmap(IDB_STATE_RED, [] { return Overlay(&kRed, false); });
        ImageResources::AddBitmap(IDB_STATE_OWNED, [] { return Overlay(nullptr, true); });
        ImageResources::AddBitmap(IDB_STATE_YELLOW_OWNED, [] { return Overlay(&kYellow, true); });
        ImageResources::AddBitmap(IDB_STATE_RED_OWNED, [] { return Overlay(&kRed, true); });
        ImageResources::AddBitmap(IDB_DEFAULT_OBJECT, &DefaultObject);
        QELSetProgramBitmaps(&ProgramBitmap);
    });
}
