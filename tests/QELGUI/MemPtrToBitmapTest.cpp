// BMP file images in memory: every supported layout decodes to the right
// pixels, and malformed or truncated images give no picture.
#include "BmpBuilder.h"
#include "QELGUIImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Rows = std::vector<std::vector<uint32_t>>;  // top row first, 0xRRGGBB

// The copy is freed on return, before a test looks at the image, so the image must own its pixels
// and not point into the file.
std::unique_ptr<QImage> decode(const std::vector<uint8_t>& file) {
    // An exact-size copy, so that a read past the end is caught by the sanitizers.
    auto exact = std::make_unique<uint8_t[]>(file.size());
    std::copy(file.begin(), file.end(), exact.get());
    return std::unique_ptr<QImage>(MemPtrToBitmap(exact.get(), file.size()));
}

// Gives the image in the form of the expected tables: top row first, with the alpha byte masked
// off.
Rows pixelsOf(const QImage& image) {
    Rows rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < image.width(); ++x) rows.back().push_back(image.pixel(x, y) & 0xFFFFFF);
    }
    return rows;
}

// Entry i is i * step. With 16 entries and a step of 0x111111, entry 2 is 0x222222 and entry 15 is
// 0xFFFFFF, so each index has its own grey.
std::vector<uint32_t> greyTable(int n, uint32_t step) {
    std::vector<uint32_t> t;
    for (int i = 0; i < n; ++i) t.push_back(static_cast<uint32_t>(i) * step);
    return t;
}

// Red rises while blue falls, so a wrong index or swapped channels both show: entry 7 is 0x0700F8.
std::vector<uint32_t> rampTable() {
    std::vector<uint32_t> t;
    for (uint32_t i = 0; i < 256; ++i) t.push_back(i << 16 | (255 - i));
    return t;
}

// Black, red, green and blue for the indexes 0 to 3.
const std::vector<uint32_t> kFour = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// Two rows of three 24-bit pixels, padded to four bytes; file order.
const std::vector<uint8_t> kBits24 = {0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0x09, 0x08, 0x07, 0, 0, 0,
                                      0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10, 0, 0, 0};

// The base of the 24-bit cases. A row has 9 bytes of pixels and 3 of padding, 24 bytes for both
// rows. The height is positive, so the first stored row is the bottom one, and its bytes 03 02 01
// are blue, green and red of 0x010203.
BmpSpec spec24() {
    BmpSpec s;
    s.width = 3;
    s.height = 2;
    s.bits = kBits24;
    return s;
}

// The bottom row comes first: the run gives 1, 1 and the absolute run 2, 3, its third index
// falling outside the four columns. On the top row the delta skips column 0, the last run sets
// column 1 to colour 3, and the columns never written stay black.
BmpSpec specRle8() {
    BmpSpec s;
    s.width = 4;
    s.height = 2;
    s.bitCount = 8;
    s.compression = 1;
    s.palette = kFour;
    s.colorsUsed = 4;
    s.bits = {0x02, 0x01,                          // two of colour 1
              0x00, 0x03, 0x02, 0x03, 0x01, 0x00,  // absolute: 2, 3, 1 (last one clipped), pad
              0x00, 0x00,                          // end of line
              0x00, 0x02, 0x01, 0x00,              // delta: one to the right
              0x01, 0x03,                          // one of colour 3
              0x00, 0x01};                         // end of bitmap
    return s;
}

// Four one-byte pixels fill a row exactly, so there is no padding. The table holds just the four
// colours used, which leaves no spare room before the bits for the cases that raise the count.
BmpSpec spec8() {
    BmpSpec s;
    s.width = 4;
    s.height = 2;
    s.bitCount = 8;
    s.palette = kFour;
    s.colorsUsed = 4;
    s.bits = {0, 1, 2, 3, 3, 2, 1, 0};
    return s;
}

// Each case describes a file and gives its pixels top row first, while the bits are in file order,
// bottom row first unless the height is negative. Fields a case does not set keep the defaults of
// BmpSpec.
TEST(MemPtrToBitmap, DecodesEveryLayout) {
    struct Case {
        const char* what;
        std::function<BmpSpec()> make;
        Rows expected;
    } cases[] = {
        {"1 bit, two-entry colour table",
         [] { BmpSpec s; s.width = 3; s.height = 2; s.bitCount = 1; s.palette = {0, 0xFFFFFF}; s.colorsUsed = 2;
              // The highest bit is the leftmost pixel. 0xA0 starts with 1, 0, 1 and is the bottom
              // row; 0x40 starts with 0, 1, 0 and is the top row. Each row is filled up to four
              // bytes.
              s.bits = {0xA0, 0, 0, 0, 0x40, 0, 0, 0}; return s; },
         {{0, 0xFFFFFF, 0}, {0xFFFFFF, 0, 0xFFFFFF}}},
        {"1 bit, table size from the bit count",
         [] { BmpSpec s; s.width = 3; s.height = 1; s.bitCount = 1; s.palette = {0x123456, 0xABCDEF};
              // colorsUsed is left unset, so the two entries follow from one bit per pixel. 0x60
              // starts with 0, 1, 1.
              s.bits = {0x60, 0, 0, 0}; return s; },
         {{0x123456, 0xABCDEF, 0xABCDEF}}},
        {"4 bits, sixteen entries from the bit count",
         [] { BmpSpec s; s.width = 3; s.height = 1; s.bitCount = 4; s.palette = greyTable(16, 0x111111);
              // The high half of a byte is the left pixel: 0x1F and 0x20 give 1, 15 and 2, and the
              // last half byte is padding because the width is 3.
              s.bits = {0x1F, 0x20, 0, 0}; return s; },
         {{0x111111, 0xFFFFFF, 0x222222}}},
        {"4 bits, short table: an index past it is black",
         [] { BmpSpec s; s.width = 3; s.height = 1; s.bitCount = 4; s.palette = {0x102030, 0x405060, 0x708090};
              // The indexes are 0, 2 and 9. The table ends at 2, so 9 gives black and does not
              // make the decoder refuse the file.
              s.colorsUsed = 3; s.bits = {0x02, 0x90, 0, 0}; return s; },
         {{0x102030, 0x708090, 0}}},
        {"8 bits, 256 entries from the bit count",
         [] { BmpSpec s; s.width = 3; s.height = 1; s.bitCount = 8; s.palette = rampTable();
              // The first and last entries and one between them; the fourth byte is padding.
              s.bits = {0, 7, 255, 0}; return s; },
         {{0x0000FF, 0x0700F8, 0xFF0000}}},
        {"24 bits, bottom-up, padded rows", spec24,
         {{0x0A0B0C, 0x0D0E0F, 0x101112}, {0x010203, 0x040506, 0x070809}}},
        {"24 bits with an unused colour table and a gap before the bits",
         [] { BmpSpec s = spec24(); s.palette = {0xFFFFFF, 0}; s.colorsUsed = 2; s.gap = 6; return s; },
         {{0x0A0B0C, 0x0D0E0F, 0x101112}, {0x010203, 0x040506, 0x070809}}},
        {"24 bits, top-down",
         [] { BmpSpec s = spec24(); s.height = -2; return s; },
         {{0x010203, 0x040506, 0x070809}, {0x0A0B0C, 0x0D0E0F, 0x101112}}},
        {"16 bits, 5-5-5",
         [] { BmpSpec s; s.width = 2; s.bitCount = 16; s.bits = {0x00, 0x7C, 0x1F, 0x00}; return s; },
         {{0xFF0000, 0x0000FF}}},
        {"16 bits, 5-6-5 masks after the header",
         [] { BmpSpec s; s.width = 2; s.bitCount = 16; s.compression = 3; s.masks = {0xF800, 0x07E0, 0x001F};
              // The words are 0x07E0, all green bits, and 0x8410, which holds red 16, green 32 and
              // blue 16. Scaled to eight bits, 16 of 31 becomes 0x84 and 32 of 63 becomes 0x82, so
              // the green differs slightly from its neighbours.
              s.bits = {0xE0, 0x07, 0x10, 0x84}; return s; },
         {{0x00FF00, 0x848284}}},
        {"32 bits, default channels",
         [] { BmpSpec s; s.bitCount = 32; s.bits = {0x33, 0x22, 0x11, 0xFF}; return s; },
         {{0x112233}}},
        {"32 bits, masks in a 124-byte header",
         [] { BmpSpec s; s.bitCount = 32; s.compression = 3; s.headerSize = 124;
              // These masks put red in the lowest byte, the reverse of the default order. A
              // decoder that ignored them would give 0x332211.
              s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000}; s.bits = {0x11, 0x22, 0x33, 0x00}; return s; },
         {{0x112233}}},
        {"RLE8: runs, absolute run, delta, line ends; skipped pixels black", specRle8,
         {{0, 0x0000FF, 0, 0}, {0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF}}},
        {"RLE4: nibble runs and a padded absolute run",
         [] { BmpSpec s; s.width = 8; s.bitCount = 4; s.compression = 2; s.palette = kFour; s.colorsUsed = 4;
              // 03 12 is three pixels alternating 1, 2, 1. 00 05 announces five single indexes, 3,
              // 0, 1, 2, 3, held in three bytes with the last half unused; one more zero byte
              // makes their number even, and 00 01 ends the bitmap.
              s.bits = {0x03, 0x12, 0x00, 0x05, 0x30, 0x12, 0x30, 0x00, 0x00, 0x01}; return s; },
         {{0xFF0000, 0x00FF00, 0xFF0000, 0x0000FF, 0, 0xFF0000, 0x00FF00, 0x0000FF}}},
    };
    for (const auto& c : cases) {
        auto image = decode(buildBmp(c.make()));
        ASSERT_TRUE(image) << c.what;
        // pixel() converts from whatever format the image has, so comparing pixels alone would not
        // notice a different one.
        EXPECT_EQ(image->format(), QImage::Format_RGB32) << c.what;
        EXPECT_EQ(pixelsOf(*image), c.expected) << c.what;
    }
}

// Each case starts from a base image and spoils one aspect of it. change alters the finished
// bytes, so the other fields keep their old values; withSpec alters the description, so the file
// is built from the altered one.
TEST(MemPtrToBitmap, MalformedImagesGiveNoPicture) {
    using Change = std::function<void(std::vector<uint8_t>&)>;
    // The offset and value are captured by copy, since the returned function runs in the loop
    // below, long after this call has ended.
    auto field32 = [](size_t at, uint32_t v) -> Change { return [=](auto& f) { putU32(f, at, v); }; };
    auto field16 = [](size_t at, uint16_t v) -> Change { return [=](auto& f) { putU16(f, at, v); }; };
    auto withSpec = [](std::function<void(BmpSpec&)> edit, BmpSpec base) {
        edit(base);
        return buildBmp(base);
    };
    // The sizes sit close to the limits. A width of 5 needs two rows of 16 bytes and a height of 3
    // needs 36 bytes, against the 24 present; an image size of 25 is one too many. Among the
    // masks, 0xFC00 and 0x07E0 share the bit 0x0400, 0xF0F0 has a hole in it, and 0xFF0000 lies
    // wholly above a 16-bit pixel.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        Change change;
    } cases[] = {
        {"no signature", buildBmp(spec24()), [](auto& f) { f[0] = 'M'; }},
        {"file size past the data", buildBmp(spec24()), [](auto& f) { putU32(f, BmpField::FileSize, uint32_t(f.size() + 1)); }},
        {"file size smaller than the headers", buildBmp(spec24()), field32(BmpField::FileSize, 20)},
        {"core header", buildBmp(spec24()), field32(BmpField::HeaderSize, 12)},
        {"header size 0", buildBmp(spec24()), field32(BmpField::HeaderSize, 0)},
        {"header size unknown", buildBmp(spec24()), field32(BmpField::HeaderSize, 64)},
        {"header larger than the file", buildBmp(spec24()), field32(BmpField::HeaderSize, 124)},
        {"width 0", buildBmp(spec24()), field32(BmpField::Width, 0)},
        {"negative width", buildBmp(spec24()), field32(BmpField::Width, uint32_t(-3))},
        {"height 0", buildBmp(spec24()), field32(BmpField::Height, 0)},
        {"height of the smallest int", buildBmp(spec24()), field32(BmpField::Height, 0x80000000u)},
        {"width beyond every bitmap", buildBmp(spec24()), field32(BmpField::Width, 40000)},
        {"width times height too large", buildBmp(spec24()), [](auto& f) {
             // Either side is below the 40000 refused above, but together they need 90000 * 30000
             // = 2,700,000,000 bytes, more than a signed 32-bit size can hold.
             putU32(f, BmpField::Width, 30000); putU32(f, BmpField::Height, 30000); }},
        {"width larger than the rows", buildBmp(spec24()), field32(BmpField::Width, 5)},
        {"height larger than the bits", buildBmp(spec24()), field32(BmpField::Height, 3)},
        {"two planes", buildBmp(spec24()), field16(BmpField::Planes, 2)},
        {"2 bits per pixel", buildBmp(spec24()), field16(BmpField::BitCount, 2)},
        {"0 bits per pixel", buildBmp(spec24()), field16(BmpField::BitCount, 0)},
        {"JPEG compression", buildBmp(spec24()), field32(BmpField::Compression, 4)},
        {"unknown compression", buildBmp(spec24()), field32(BmpField::Compression, 77)},
        {"RLE8 on 24 bits", buildBmp(spec24()), field32(BmpField::Compression, 1)},
        {"bit fields on 24 bits", buildBmp(spec24()), field32(BmpField::Compression, 3)},
        {"image size past the data", buildBmp(spec24()), field32(BmpField::SizeImage, 25)},
        {"huge colours-used count", buildBmp(spec24()), field32(BmpField::ColorsUsed, 0xFFFFFFFFu)},
        {"bits offset inside the headers", buildBmp(spec24()), field32(BmpField::OffBits, 30)},
        {"bits offset past the file", buildBmp(spec24()), [](auto& f) { putU32(f, BmpField::OffBits, uint32_t(f.size() + 4)); }},
        {"more colours than 8 bits hold", buildBmp(spec8()), field32(BmpField::ColorsUsed, 257)},
        {"colour table overlaps the bits", buildBmp(spec8()), field32(BmpField::ColorsUsed, 5)},
        {"table from the bit count overlaps the bits", buildBmp(spec8()), field32(BmpField::ColorsUsed, 0)},
        {"RLE8 rows top-down", buildBmp(specRle8()), field32(BmpField::Height, uint32_t(-2))},
        {"RLE8 image size past the data", buildBmp(specRle8()), field32(BmpField::SizeImage, 1000)},
        {"RLE8 without end of bitmap", withSpec([](BmpSpec& s) { s.bits.resize(s.bits.size() - 2); }, specRle8()), nullptr},
        {"RLE8 absolute run past the data", withSpec([](BmpSpec& s) { s.bits = {0x00, 0x09, 0x01}; }, specRle8()), nullptr},
        {"RLE8 delta cut short", withSpec([](BmpSpec& s) { s.bits = {0x00, 0x02, 0x01}; }, specRle8()), nullptr},
        {"zero bit-field mask",
         withSpec([](BmpSpec& s) { s.masks = {0xF800, 0, 0x1F}; },
                  [] { BmpSpec s; s.width = 2; s.bitCount = 16; s.compression = 3; s.bits = {0, 0, 0, 0}; return s; }()),
         nullptr},
        {"overlapping bit-field masks",
         withSpec([](BmpSpec& s) { s.masks = {0xFC00, 0x07E0, 0x001F}; },
                  [] { BmpSpec s; s.width = 2; s.bitCount = 16; s.compression = 3; s.bits = {0, 0, 0, 0}; return s; }()),
         nullptr},
        {"broken bit-field mask",
         withSpec([](BmpSpec& s) { s.masks = {0xF0F0, 0x0F00, 0x000F}; },
                  [] { BmpSpec s; s.width = 2; s.bitCount = 16; s.compression = 3; s.bits = {0, 0, 0, 0}; return s; }()),
         nullptr},
        {"16-bit masks beyond 16 bits",
         withSpec([](BmpSpec& s) { s.masks = {0xFF0000, 0xFF00, 0xFF}; },
                  [] { BmpSpec s; s.width = 2; s.bitCount = 16; s.compression = 3; s.bits = {0, 0, 0, 0}; return s; }()),
         nullptr},
    };
    for (auto& c : cases) {
        auto file = c.file;
        // The cases made by withSpec have no change, and calling an empty std::function would
        // throw.
        if (c.change) c.change(file);
        EXPECT_EQ(decode(file), nullptr) << c.what;
    }
    // A null pointer with a length, and below it a good pointer with none; both go to the decoder
    // directly, because decode always passes a real buffer of the stated size.
    EXPECT_EQ(MemPtrToBitmap(nullptr, 100), nullptr);
    const auto good = buildBmp(spec24());
    EXPECT_EQ(MemPtrToBitmap(good.data(), 0), nullptr);
}

// Every cut of a valid file gives no picture, whether the header still
// claims the full size or was made to match the cut.
TEST(MemPtrToBitmap, EveryTruncationGivesNoPicture) {
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"24 bits", buildBmp(spec24())}, {"8 bits", buildBmp(spec8())}, {"RLE8", buildBmp(specRle8())}};
    for (const auto& [what, file] : files) {
        // The whole file must decode first, otherwise the refusals below would prove nothing about
        // the cuts.
        ASSERT_TRUE(decode(file)) << what;
        // Runs from the empty file to the one that lacks only its last byte.
        for (size_t length = 0; length < file.size(); ++length) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(length));
            EXPECT_EQ(decode(cut), nullptr) << what << " cut to " << length;
            // From 54 bytes on, the file header of 14 and the info header of 40 are complete, so
            // the size fields exist in the cut and can be rewritten.
            if (length >= 54) {
                // Once the stated size agrees with the cut, the decoder can no longer refuse it
                // for that and has to notice the missing table or pixels.
                putU32(cut, BmpField::FileSize, static_cast<uint32_t>(length));
                // The low byte of the field is enough to recognise RLE8. An image size of 0 takes
                // away the other stated length, so the cut has to be found while the runs are
                // read, if only by the missing end of bitmap.
                if (file[BmpField::Compression] == 1) putU32(cut, BmpField::SizeImage, 0);
                EXPECT_EQ(decode(cut), nullptr) << what << " cut to " << length << " with a matching size";
            }
        }
    }
}

}  // namespace
