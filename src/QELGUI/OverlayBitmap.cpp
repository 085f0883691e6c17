/*
 * Draws one frame from a bitmap resource's strip of equal-width frames onto an image, passing the
 * key colour for transparency.
 */
#include "QELGUIBitmaps.h"
#include "QELGUIImage.h"

QSize OverlayBitmap(QImage& dc, unsigned int id, const QPoint& at, unsigned int index, unsigned int count,
                    COLORREF_T key) {
    if (count == 0) return QSize();
    const QImage strip = QELFindBitmapResource(id);
    if (strip.isNull()) return QSize();
    const int frameWidth = strip.width() / static_cast<int>(count);
    if (frameWidth <= 0) return QSize();
    // A 64-pixel strip with count 4 gives 16-pixel frames, so index 2 starts at x 32.
    const QRect frame(static_cast<int>(index) * frameWidth, 0, frameWidth, strip.height());
    if (index >= count) return QSize();
    DrawTransparent(dc, at, strip.convertToFormat(QImage::Format_RGB32), frame, key);
    return frame.size();
}
