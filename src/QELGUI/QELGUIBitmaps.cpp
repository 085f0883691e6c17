/*
 * Paints small images in code and hands them out by id. QELGUIBitmap looks in a map under a mutex
 * and calls paint on a miss. The painters start from a canvas filled with the key colour, so
 * whatever they leave uncovered counts as transparent.
 */
#include "QELGUIBitmaps.h"

#include <QPainter>
#include <map>
#include <mutex>

namespace {

constexpr int kOverlaySize = 15;
const QColor kKey(255, 0, 255);
const QColor kOutline(40, 40, 40);
const QColor kOwner(30, 80, 200);

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kKey);
    return image;
}

// A state dot; the owned variants carry the owner's colour in the middle.
QImage stateDot(const QColor& colour, bool owned) {
    QImage image = blank(kOverlaySize, kOverlaySize);
    // Antialiasing stays off: blended edge pixels would no longer equal the key and would show as
    // a magenta fringe.
    QPainter p(&image);
    p.setPen(kOutline);
    p.setBrush(colour);
    p.drawEllipse(1, 1, kOverlaySize - 3, kOverlaySize - 3);
    if (owned) {
        p.setPen(Qt::NoPen);
        p.setBrush(kOwner);
        // Pixels 5 to 9 of 0 to 14, so the square sits centred.
        p.drawRect(5, 5, 5, 5);
    }
    return image;
}

QImage ownedMarker() {
    QImage image = blank(kOverlaySize, kOverlaySize);
    QPainter p(&image);
    p.setPen(kOutline);
    p.setBrush(kOwner);
    const QPoint diamond[] = {{7, 1}, {13, 7}, {7, 13}, {1, 7}};
    p.drawPolygon(diamond, 4);
    return image;
}

QImage defaultObjectImage() {
    QImage image = blank(45, 45);
    QPainter p(&image);
    p.setPen(kOutline);
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(8, 14, 24, 24);
    p.setBrush(QColor(170, 170, 185));
    const QPoint top[] = {{8, 14}, {16, 6}, {40, 6}, {32, 14}};
    p.drawPolygon(top, 4);
    p.setBrush(QColor(140, 140, 160));
    // The front's right edge, x = 32 from y = 14 to 38, moved 8 right and 8 up.
    const QPoint side[] = {{32, 14}, {40, 6}, {40, 30}, {32, 38}};
    p.drawPolygon(side, 4);
    return image;
}

QImage paint(unsigned int id) {
    switch (id) {
    case 129: return defaultObjectImage();
    case 229: return ownedMarker();
    case 114: return stateDot(QColor(240, 210, 0), false);
    case 644: return stateDot(QColor(240, 210, 0), true);
    case 113: return stateDot(QColor(220, 30, 30), false);
    case 643: return stateDot(QColor(220, 30, 30), true);
    default: return QImage();
    }
}

}  // namespace

QImage QELGUIBitmap(unsigned int id) {
    static std::mutex mutex;
    static std::map<unsigned int, QImage> painted;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = painted.find(id);
    // An unknown id stores its null image too, so asking again paints nothing.
    if (it == painted.end()) it = painted.emplace(id, paint(id)).first;
    return it->second;
}
