/*
 * Copies a rectangle of one image onto another pixel by pixel, leaving out the key colour and
 * whatever falls outside the destination. Both images are first brought to a 32-bit format, which
 * for the destination changes the caller's image.
 */
#include "QELGUIImage.h"

// The effect of the mask-and-combine drawing: every source pixel that is not
// the key colour replaces the destination pixel; the source is not changed.
void DrawTransparent(QImage& dst, QPoint at, const QImage& src, QRect from, COLORREF_T key) {
    if (dst.isNull() || src.isNull()) return;
    from = from.intersected(src.rect());
    if (from.isEmpty()) return;
    if (dst.format() != QImage::Format_RGB32 && dst.format() != QImage::Format_ARGB32)
        dst = dst.convertToFormat(QImage::Format_RGB32);
    QImage& target = dst;
    // This shares or converts the pixels and never writes to src. Because it holds its own
    // reference, writing to the target detaches first, so src and dst may even be the same image.
    const QImage source = src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32
                              ? src
                              : src.convertToFormat(QImage::Format_RGB32);
    // Alpha is masked off on both sides, so only the colour decides what is transparent.
    const QRgb keyRgb = qelColourToRgb(key) & RGB_MASK;
    for (int y = 0; y < from.height(); ++y) {
        const int ty = at.y() + y;
        if (ty < 0 || ty >= target.height()) continue;
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(from.y() + y));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(ty));
        for (int x = 0; x < from.width(); ++x) {
            const int tx = at.x() + x;
            // With at.x() = -2 the source columns 0 and 1 are skipped and column 2 lands in column
            // 0.
            if (tx < 0 || tx >= target.width()) continue;
            const QRgb p = in[from.x() + x];
            if ((p & RGB_MASK) != keyRgb) out[tx] = p | 0xFF000000u;
        }
    }
}
