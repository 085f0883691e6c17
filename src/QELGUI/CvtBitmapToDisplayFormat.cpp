/*
 * Prepares a bitmap in place for display: it is brought to 32-bit pixels, its key colour is
 * optionally replaced, a strip of four frames is cut to its first frame, and a state overlay is
 * drawn on top. The order matters, because the overlay has a key colour of its own and must not
 * pass through the replacement.
 */
#include "QELGUIBitmaps.h"
#include "QELGUIImage.h"

#include <algorithm>

bool CvtBitmapToDisplayFormat(QImage* bitmap, unsigned long state, bool owned, COLORREF_T colourKey,
                              COLORREF_T background, bool replaceKey, int width, int height) {
    if (!bitmap) return false;
    // An empty image counts as done; only a null pointer gives false.
    if (bitmap->isNull()) return true;
    QImage& image = *bitmap;
    // The loops below read each row as QRgb values, which needs 32 bits per pixel.
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);

    if (replaceKey) {
        const QRgb key = qelColourToRgb(colourKey) & RGB_MASK;
        const QRgb fill = qelColourToRgb(background);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] & RGB_MASK) == key) row[x] = fill;
        }
    }

    // Only a width of exactly four frames is cut: with width 16, an image 64 wide keeps columns 0
    // to 15, while one 48 wide stays whole.
    if (width > 0 && height > 0 && image.width() == 4 * width) {
        QImage frame(width, height, QImage::Format_RGB32);
        frame.fill(Qt::black);
        // A strip with fewer rows than height leaves the rest of the frame black: height 20 with
        // 16 rows gives 4 black rows.
        const int rows = std::min(height, image.height());
        for (int y = 0; y < rows; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width,
                        reinterpret_cast<QRgb*>(frame.scanLine(y)));
        image = std::move(frame);
    }

    const unsigned int overlayId = GetOverlayIndex(state, owned);
    if (overlayId == 0) return true;
    const QImage overlay = QELFindBitmapResource(overlayId);
    if (overlay.isNull()) return true;  // a missing overlay draws nothing
    const QRect part(0, 0, std::min(overlay.width(), kQELImageSize), std::min(overlay.height(), kQELImageSize));
    // Set against the right end of the width passed in, at the top: width 16 and an overlay 8 wide
    // start at x = 8.
    DrawTransparent(image, QPoint(width - overlay.width(), 0), overlay, part, kQELColourKey);
    return true;
}
