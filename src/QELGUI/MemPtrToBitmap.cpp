// BMP file images in memory turned into bitmaps. Every field is checked
// against the length before anything is read or allocated.
#include "QELGUIImage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace {

constexpr size_t kFileHeader = 14;
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
constexpr int64_t kMaxSide = 32768;
// The product needs its own limit: two sides of 32768 each pass the side check but make 2^30
// pixels.
constexpr int64_t kMaxPixels = int64_t(1) << 26;  // 64 Mpixel, 256 MiB as RGB32

// Little-endian reads at offsets that the caller has checked.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as a signed
// int would run into the sign bit.
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
int32_t i32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }

// One colour channel described by a bit mask.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Refuses an empty mask and one with gaps. For 0x07E0 the shift is 5 and the bit count 6, and
    // the shifted mask 0x3F has six trailing ones, so it passes.
    bool set(uint32_t m) {
        if (m == 0) return false;
        mask = m;
        shift = std::countr_zero(m);
        bits = std::popcount(m);
        return std::countr_one(m >> shift) == bits;  // contiguous
    }
    int value(uint32_t pixel) const {
        const uint32_t v = (pixel & mask) >> shift;
        // Wider channels keep their top 8 bits: a 10-bit 1023 becomes 255.
        if (bits >= 8) return static_cast<int>(v >> (bits - 8));
        // Fewer than 8 bits: the bits are repeated downwards (5 bits abcde
        // give abcdeabc), so that the largest value gives 255.
        uint32_t wide = v << (8 - bits);
        // The filled part doubles with each pass. A 5-bit 16 starts as 0x80 and ends as 0x84 after
        // one pass; a single set bit goes 0x80, 0xC0, 0xF0, 0xFF.
        for (int filled = bits; filled < 8; filled *= 2) wide |= wide >> filled;
        return static_cast<int>(wide & 0xFF);
    }
};

// What readLayout has checked and the decoders rely on. The pointer to the bits leads into the
// caller's memory, so a layout is usable only as long as that memory is.
struct Layout {
    int width = 0;
    int height = 0;       // rows
    bool bottomUp = true;
    int bitCount = 0;
    uint32_t compression = BI_RGB;
    std::array<Channel, 3> channels;  // red, green, blue for 16 and 32 bits
    std::array<QRgb, 256> palette{};  // entries past the table stay black
    const uint8_t* bits = nullptr;
    size_t bitsLength = 0;
    uint64_t stride = 0;
};

// Fills the layout while checking it; after false the layout may be half filled and must not be
// decoded.
bool readLayout(const uint8_t* d, size_t length, Layout& l) {
    // These 54 bytes cover every fixed header offset read below, the furthest being the four bytes
    // at 46.
    if (length < kFileHeader + 40 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t fileSize = u32(d + 2);
    const uint32_t offBits = u32(d + 10);
    // From here on the file's own stated size is the bound, so bytes after it in the buffer are
    // ignored.
    if (fileSize > length || fileSize < kFileHeader + 40) return false;  // truncated or nonsense
    const uint32_t headerSize = u32(d + 14);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return false;
    if (kFileHeader + headerSize > fileSize) return false;

    const int32_t width = i32(d + 18);
    const int32_t height = i32(d + 22);
    const uint16_t planes = u16(d + 26);
    l.bitCount = u16(d + 28);
    l.compression = u32(d + 30);
    const uint32_t sizeImage = u32(d + 34);
    const uint32_t colorsUsed = u32(d + 46);
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1) return false;
    // A negative height marks rows stored from the top down. It is widened before the sign
    // changes, as the lowest 32-bit value has no positive counterpart.
    const int64_t rows = height < 0 ? -int64_t(height) : height;
    if (width > kMaxSide || rows > kMaxSide || int64_t(width) * rows > kMaxPixels) return false;
    l.width = width;
    l.height = static_cast<int>(rows);
    l.bottomUp = height > 0;

    switch (l.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    switch (l.compression) {
    case BI_RGB: break;
    // Run-length data is accepted only bottom-up because decodeRle counts its rows from the
    // bottom.
    case BI_RLE8: if (l.bitCount != 8 || !l.bottomUp) return false; break;
    case BI_RLE4: if (l.bitCount != 4 || !l.bottomUp) return false; break;
    case BI_BITFIELDS: if (l.bitCount != 16 && l.bitCount != 32) return false; break;
    default: return false;
    }

    // Bit-field masks: inside a header of 52 bytes or more, else right after it.
    uint64_t tableStart = kFileHeader + headerSize;
    if (l.compression == BI_BITFIELDS) {
        // The masks start at offset 54 for every header size. Only with a 40-byte header do they
        // lie outside it, which moves the colour table from 54 to 66.
        uint64_t masksAt = kFileHeader + 40;
        if (headerSize == 40) tableStart += 12;
        if (tableStart > fileSize || masksAt + 12 > fileSize) return false;
        for (int c = 0; c < 3; ++c)
            if (!l.channels[c].set(u32(d + masksAt + 4 * c))) return false;
        // No bit may belong to two channels.
        if ((l.channels[0].mask & l.channels[1].mask) || (l.channels[0].mask & l.channels[2].mask) ||
            (l.channels[1].mask & l.channels[2].mask))
            return false;
        if (l.bitCount == 16 && ((l.channels[0].mask | l.channels[1].mask | l.channels[2].mask) >> 16))
            return false;
    } else if (l.bitCount == 16) {
        // Without masks, 16-bit pixels hold five bits a channel and the top bit is unused.
        l.channels[0].set(0x7C00);
        l.channels[1].set(0x03E0);
        l.channels[2].set(0x001F);
    } else if (l.bitCount == 32) {
        l.channels[0].set(0xFF0000);
        l.channels[1].set(0x00FF00);
        l.channels[2].set(0x0000FF);
    }

    // Colour table: the colours-used count, or the full table for 8 bits
    // and fewer when that count is 0.
    uint64_t entries = colorsUsed;
    if (l.bitCount <= 8) {
        // A count of 0 with 4 bits per pixel means 16 entries. The limit checked next also keeps
        // the loading loop inside the 256-entry palette.
        if (entries == 0) entries = uint64_t(1) << l.bitCount;
        if (entries > (uint64_t(1) << l.bitCount)) return false;
    }
    // Deeper images may state a table too: it is not loaded, but it must still end before the
    // pixels begin. The 64-bit sum cannot wrap for a large stated count.
    const uint64_t tableEnd = tableStart + 4 * entries;
    if (tableEnd > offBits || offBits > fileSize) return false;
    if (l.bitCount <= 8) {
        for (uint64_t i = 0; i < entries; ++i) {
            const uint8_t* e = d + tableStart + 4 * i;
            // Table entries are stored blue, green, red, with a fourth byte that is not used.
            l.palette[i] = qRgb(e[2], e[1], e[0]);
        }
    }

    l.bits = d + offBits;
    l.bitsLength = fileSize - offBits;
    if (sizeImage != 0 && sizeImage > l.bitsLength) return false;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which round up to 4
    // units or 16 bytes.
    l.stride = ((uint64_t(l.width) * l.bitCount + 31) / 32) * 4;
    if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
        // Encoded data has no length that follows from the image size, so the stated size is the
        // bound if there is one, else the rest of the file.
        if (sizeImage != 0) l.bitsLength = sizeImage;
    } else if (l.stride * uint64_t(l.height) > l.bitsLength) {
        return false;
    }
    return true;
}

// Reads without bounds checks of its own, as readLayout has made sure that stride times height
// fits in the bits.
void decodeRows(const Layout& l, QImage& image) {
    for (int y = 0; y < l.height; ++y) {
        const int fileRow = l.bottomUp ? l.height - 1 - y : y;
        const uint8_t* row = l.bits + uint64_t(fileRow) * l.stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < l.width; ++x) {
            switch (l.bitCount) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it right by 5.
            case 1: out[x] = l.palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            // Even pixels are in the high half of the byte, odd ones in the low half.
            case 4: out[x] = l.palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
            case 8: out[x] = l.palette[row[x]]; break;
            case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            case 16:
            case 32: {
                const uint32_t px = l.bitCount == 16 ? u16(row + 2 * x) : u32(row + 4 * x);
                out[x] = qRgb(l.channels[0].value(px), l.channels[1].value(px), l.channels[2].value(px));
                break;
            }
            }
        }
    }
}

// Run-length encoded bits (8 or 4 bits per pixel, rows from the bottom).
// Pixels that the data skips stay black. False when the data ends before
// the end-of-bitmap mark while rows are still missing.
bool decodeRle(const Layout& l, QImage& image) {
    const bool four = l.compression == BI_RLE4;
    const uint8_t* d = l.bits;
    const size_t n = l.bitsLength;
    int64_t x = 0, y = 0;
    // Drops pixels beyond the right edge or past the last row, so runs that are too long do no
    // harm to the image. It captures y by reference and therefore follows the current row.
    auto put = [&](int64_t px, uint8_t index) {
        if (px < l.width && y < l.height)
            reinterpret_cast<QRgb*>(image.scanLine(l.height - 1 - static_cast<int>(y)))[px] = l.palette[index];
    };
    size_t i = 0;
    while (y < l.height) {
        // Codes come in byte pairs, and each further read is checked against the end in the same
        // way.
        if (i + 2 > n) return false;
        const uint8_t count = d[i], value = d[i + 1];
        i += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its value: count 5 with 0x37 draws 3, 7, 3,
            // 7, 3.
            for (int k = 0; k < count; ++k) put(x + k, four ? ((k & 1) ? value & 15 : value >> 4) : value);
            // The position stops at the right edge, and what follows is dropped until a code
            // starts a new line or moves up.
            x = std::min<int64_t>(x + count, l.width);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (i + 2 > n) return false;
            x = std::min<int64_t>(x + d[i], l.width);
            // A delta can only move right and up. If it passes the last row, the loop ends and the
            // image counts as complete.
            y += d[i + 1];
            i += 2;
        } else {  // absolute run, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes; with the padding byte added below, the read position
            // moves on by 4.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            if (i + bytes > n) return false;
            for (int k = 0; k < value; ++k) {
                const uint8_t b = four ? d[i + k / 2] : d[i + k];
                put(x + k, four ? ((k & 1) ? b & 15 : b >> 4) : b);
            }
            x = std::min<int64_t>(x + value, l.width);
            i += bytes + (bytes & 1);
        }
    }
    return true;
}

}  // namespace

// Returns a new image that the caller must delete, or null for any input that is refused.
QImage* MemPtrToBitmap(const void* data, size_t length) {
    if (!data) return nullptr;
    Layout layout;
    if (!readLayout(static_cast<const uint8_t*>(data), length, layout)) return nullptr;
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    // Qt gives a null image when it cannot allocate the pixels.
    if (image.isNull()) return nullptr;
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        // A new QImage has uninitialised pixels, and run-length data may skip some, so they are
        // set beforehand.
        image.fill(Qt::black);
        if (!decodeRle(layout, image)) return nullptr;
    } else {
        decodeRows(layout, image);
    }
    return new QImage(std::move(image));
}
