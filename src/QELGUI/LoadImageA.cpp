/*
 * Looks a bitmap up by number, asking the lookup that the program may register before the
 * library's own set, and hands it out as an RGB32 copy with its frame count.
 */
#include "QELGUIBitmaps.h"
#include "QELGUIImage.h"

#include <atomic>

namespace {
std::atomic<QELBitmapResourceLookup> g_programBitmaps{nullptr};
}

void QELSetProgramBitmaps(QELBitmapResourceLookup lookup) { g_programBitmaps.store(lookup); }

// The program's bitmaps first, then the library's own.
QImage QELFindBitmapResource(unsigned int id) {
    if (const auto lookup = g_programBitmaps.load()) {
        QImage image = lookup(id);
        if (!image.isNull()) return image;
    }
    return QELGUIBitmap(id);
}

// The caller owns the new image even when 0 comes back. A width of 70 with frames of 16 counts 4,
// the remainder ignored.
int LoadImageA(int id, QImage*& bitmap, int frameWidth) {
    bitmap = new QImage();
    if (frameWidth <= 0 || id < 0) return 0;
    QImage image = QELFindBitmapResource(static_cast<unsigned int>(id));
    if (image.isNull()) return 0;
    *bitmap = image.convertToFormat(QImage::Format_RGB32);
    return bitmap->width() / frameWidth;
}
