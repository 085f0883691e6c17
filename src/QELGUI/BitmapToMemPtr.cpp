// Images written back as BMP file images in memory, for the automation
// layer of QELModelC, which hands pictures to its clients as .bmp bytes.
#include "QELGUIImage.h"

#include <cstdlib>
#include <cstring>

namespace {

// Low byte first whatever the host's byte order, and one byte at a time, since fields such as the
// one at offset 2 are not aligned for a 32-bit write.
void put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

}  // namespace

// The caller owns the returned block, which comes from calloc and so is released with free; on
// failure the result is null and *size, if given, is 0.
void* BitmapToMemPtr(const QImage* bitmap, size_t* size)
{
    if (size)
        *size = 0;
    if (!bitmap || bitmap->isNull() || !size)
        return nullptr;
    const QImage image = bitmap->convertToFormat(QImage::Format_RGB32);
    const size_t width = static_cast<size_t>(image.width());
    const size_t height = static_cast<size_t>(image.height());
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16.
    const size_t stride = (width * 3 + 3) & ~size_t(3);
    constexpr size_t kHeaders = 14 + 40;
    const size_t total = kHeaders + stride * height;
    if (total > 0xFFFFFFFFu)
        return nullptr;
    // Zeroed memory leaves the header fields not set below, and the row padding, at 0.
    auto* out = static_cast<uint8_t*>(std::calloc(1, total));
    if (!out)
        return nullptr;
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, static_cast<uint32_t>(total));
    put32(out + 10, kHeaders);
    put32(out + 14, 40);
    put32(out + 18, static_cast<uint32_t>(width));
    put32(out + 22, static_cast<uint32_t>(height));  // positive: bottom-up rows
    put16(out + 26, 1);                               // planes
    put16(out + 28, 24);                              // bits per pixel
    put32(out + 34, static_cast<uint32_t>(stride * height));
    for (size_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
        // The top image row goes last: with height 3, y = 0 lands in file row 2.
        uint8_t* row = out + kHeaders + (height - 1 - y) * stride;
        for (size_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uint8_t>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<uint8_t>(qRed(line[x]));
        }
    }
    *size = total;
    return out;
}

void DeleteBitmap(QImage* bitmap) { delete bitmap; }
