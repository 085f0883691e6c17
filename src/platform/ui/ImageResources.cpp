/*
 * Keeps a registry of painter functions, by number and by upper-case name, and runs one whenever
 * its picture is asked for. Results are not cached, so each load paints or reads the file again.
 * The pixmap loaders then make the key colour transparent, and an unknown picture comes back null.
 */
#include "ImageResources.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Store {
    std::mutex mutex;
    std::unordered_map<UINT, ImageResources::Painter> painters;
    std::unordered_map<QString, ImageResources::Painter> named;  // by the upper-case name
};

// Created on first use, so static Entries objects in other modules can register during start-up
// whatever the order of initialisation.
Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

void ImageResources::AddBitmap(UINT id, Painter painter) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A later registration under the same id replaces the earlier one.
    s.painters[id] = std::move(painter);
}

void ImageResources::AddBitmapFile(UINT id, const QString& path) {
    // The file is read at each load, not here; one that cannot be read yields a null image then.
    AddBitmap(id, [path] { return QImage(path); });
}

bool ImageResources::Contains(UINT id) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.painters.count(id) != 0;
}

QImage ImageResources::LoadBitmapImage(UINT id) {
    // Copied under the lock and run after it, so a painter may load another picture from this
    // store without a deadlock.
    Painter painter;
    {
        Store& s = TheStore();
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.painters.find(id);
        if (it == s.painters.end()) return QImage();
        painter = it->second;
    }
    return painter();
}

void ImageResources::AddNamedBitmap(const QString& name, Painter painter) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.named[name.toUpper()] = std::move(painter);
}

QPixmap ImageResources::LoadNamedBitmap(const QString& name, COLORREF transparent) {
    Painter painter;
    {
        Store& s = TheStore();
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.named.find(name.toUpper());
        if (it == s.named.end()) return QPixmap();
        painter = it->second;
    }
    const QImage image = painter();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(MakeTransparent(image, transparent));
}

QPixmap ImageResources::LoadBitmap(UINT id, COLORREF transparent) {
    QImage image = LoadBitmapImage(id);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(MakeTransparent(image, transparent));
}

QIcon ImageResources::LoadIcon(UINT id) {
    QPixmap pixmap = LoadBitmap(id);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QImage ImageResources::MakeTransparent(const QImage& image, COLORREF key) {
    // This format holds one 32-bit QRgb per pixel, which the cast of the scan line below relies
    // on.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the key is rebuilt:
    // RGB(255, 128, 0) is 0x000080FF before and 0xFFFF8000 after.
    const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // With the magenta key, 0xFFFF00FF becomes 0, while the near miss 0xFFFE00FF and the
        // half-transparent 0x80FF00FF stay as they are.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == (keyRgb & 0x00FFFFFF) && qAlpha(line[x]) == 255) line[x] = 0;
    }
    return out;
}

std::vector<QPixmap> ImageResources::SplitStrip(const QPixmap& strip, int frameWidth) {
    std::vector<QPixmap> frames;
    // A width of 0 would never advance the loop below.
    if (frameWidth <= 0) return frames;
    // Whole frames only: a strip 70 wide cut at 16 gives four frames, at 0, 16, 32 and 48, and the
    // last 6 pixels are dropped.
    for (int x = 0; x + frameWidth <= strip.width(); x += frameWidth)
        frames.push_back(strip.copy(x, 0, frameWidth, strip.height()));
    return frames;
}

ImageResources::Entries::Entries(std::initializer_list<std::pair<UINT, Painter>> entries) {
    for (const auto& [id, painter] : entries) ImageResources::AddBitmap(id, painter);
}

ImageResources::NamedEntries::NamedEntries(std::initializer_list<std::pair<const char*, Painter>> entries) {
    for (const auto& [name, painter] : entries) ImageResources::AddNamedBitmap(QString::fromUtf8(name), painter);
}
