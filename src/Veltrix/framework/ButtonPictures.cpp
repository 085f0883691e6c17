/*
 * Paints a caller's glyph on a magenta square, with colour and offset chosen by the button state.
 */
#include "ButtonPictures.h"

#include <QPainter>

QImage ButtonPictures::Make(const std::function<void(QPainter&)>& draw, State state)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    // No smoothing: a blended edge would keep a tint of the key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = state == State::Disabled ? QColor(150, 150, 150) : QColor(0, 110, 40);
    p.setPen(QPen(ink.darker(130), 1));
    p.setBrush(ink);
    if (state == State::Down) p.translate(1, 1);
    draw(p);
    if (state == State::Focused) {
        p.setPen(QPen(QColor(40, 40, 40), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the given width, so 19 reaches the last
        // pixel of the 20-pixel side.
        p.drawRect(0, 0, kSide - 1, kSide - 1);
    }
    return image;
}
