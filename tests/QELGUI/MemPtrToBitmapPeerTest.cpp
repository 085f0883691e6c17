// BMP files written by ImageMagick, decoded by MemPtrToBitmap and compared
// pixel by pixel with ImageMagick's own decoding of the same file.
#include "QELGUIImage.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The fields as they stand in the file, read without the decoder, so that a test can tell whether
// ImageMagick really wrote the layout its case is meant to cover.
struct Header {
    uint32_t headerSize, compression, colorsUsed, offBits;
    uint16_t bitCount;
};

Header headerOf(const std::vector<uint8_t>& f) {
    // Reads four bytes, lowest first. Each is widened before the shift, so a top byte of 0x80 or
    // more does not pass through a signed int. The file must have at least 50 bytes, the end of
    // the last field read.
    auto u32 = [&](size_t at) { return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24; };
    // The values follow the order of the struct, not of the file: the offset of the pixel data
    // comes last here although it stands at byte 10.
    return {u32(14), u32(30), u32(46), u32(10), static_cast<uint16_t>(f[28] | f[29] << 8)};
}

// A file that cannot be opened gives an empty vector, which is why the pixel test checks the size
// before it reads the header.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImageMagickBmp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qelgui-bmp-XXXXXX").string();
        // A failed ASSERT in SetUp keeps the test body from running without a folder.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A 37 by 23 picture (odd width: padded rows) written with the options.
    std::string make(const std::string& name, std::vector<std::string> options, const std::string& format) {
        // The source picture is made on the first call in each test and shared by the later ones.
        // The fixed seed makes the random pattern repeatable.
        const std::string base = dir + "/base.ppm";
        if (!std::filesystem::exists(base)) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and this function
            // returns a string.
            EXPECT_EQ(runProgram({"convert", "-size", "37x23", "-seed", "7", "plasma:fractal", base}).exitCode, 0);
        }
        const std::string path = dir + "/" + name + ".bmp";
        std::vector<std::string> argv = {"convert", base};
        argv.insert(argv.end(), options.begin(), options.end());
        // The prefix, as in "BMP3:", chooses the form that is written; the .bmp ending alone would
        // leave that choice to ImageMagick.
        argv.push_back(format + ":" + path);
        EXPECT_EQ(runProgram(argv).exitCode, 0) << name;
        return path;
    }
    std::string dir;
};

TEST_F(ImageMagickBmp, DecodedPixelsMatchImageMagick) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* format;
        uint16_t bitCount;
        uint32_t compression;
        // Whether bytes are expected between the end of the headers and the pixel data.
        bool colourTable;
    } cases[] = {
        {"1 bit", {"-monochrome"}, "BMP3", 1, 0, true},
        {"4 bits", {"-colors", "12", "-type", "Palette", "-compress", "None"}, "BMP3", 4, 0, true},
        {"8 bits", {"-colors", "100", "-type", "Palette", "-compress", "None"}, "BMP3", 8, 0, true},
        {"8 bits RLE", {"-colors", "100", "-type", "Palette"}, "BMP3", 8, 1, true},
        {"24 bits", {"-type", "TrueColor"}, "BMP3", 24, 0, false},
        {"8 bits, 124-byte header", {"-colors", "200", "-type", "Palette", "-compress", "None"}, "BMP", 8, 0, true},
        {"16 bits 5-6-5", {"-define", "bmp:subtype=RGB565"}, "BMP", 16, 3, false},
        {"32 bits with alpha", {"-type", "TrueColorAlpha"}, "BMP", 32, 3, false},
    };
    for (const auto& c : cases) {
        const std::string path = make(c.what, c.options, c.format);
        const auto file = readFile(path);
        ASSERT_GT(file.size(), 54u) << c.what;
        const Header h = headerOf(file);
        EXPECT_EQ(h.bitCount, c.bitCount) << c.what;
        EXPECT_EQ(h.compression, c.compression) << c.what;
        // The colour table would start after the 14-byte file header, the info header and, for a
        // 40-byte header with compression 3, three masks of four bytes. A plain 40-byte header
        // gives 54, so pixel data at 54 means no table. A 124-byte header gives 138, its masks
        // lying inside it.
        const uint32_t tableStart = 14 + h.headerSize + (h.compression == 3 && h.headerSize == 40 ? 12 : 0);
        EXPECT_EQ(h.offBits > tableStart, c.colourTable) << c.what;

        std::unique_ptr<QImage> image(MemPtrToBitmap(file.data(), file.size()));
        ASSERT_TRUE(image) << c.what;
        ASSERT_EQ(image->size(), QSize(37, 23)) << c.what;
        // "rgb:-" sends bare pixels to standard output, three bytes each, top row first and
        // without padding: 37 * 23 * 3 = 2553 bytes. The size is checked before the loop indexes
        // into them.
        const auto reference = runProgram({"convert", path, "-depth", "8", "rgb:-"});
        ASSERT_EQ(reference.exitCode, 0) << c.what;
        ASSERT_EQ(reference.output.size(), size_t(37 * 23 * 3)) << c.what;
        int mismatches = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                // For x = 2 and y = 1 this is byte 3 * (37 + 2) = 117.
                const auto* p = reinterpret_cast<const uint8_t*>(reference.output.data()) + 3 * (y * 37 + x);
                // The masks drop the alpha byte, so the case with alpha compares colours only.
                // Every mismatch is counted, but only the first three are printed.
                if ((image->pixel(x, y) & 0xFFFFFF) != (qRgb(p[0], p[1], p[2]) & 0xFFFFFF) && mismatches++ < 3)
                    ADD_FAILURE() << c.what << " pixel " << x << "," << y << ": ours " << std::hex
                                  << (image->pixel(x, y) & 0xFFFFFF) << " ImageMagick " << int(p[0]) << " "
                                  << int(p[1]) << " " << int(p[2]);
            }
        EXPECT_EQ(mismatches, 0) << c.what;
    }
}

TEST_F(ImageMagickBmp, UnsupportedAndCutFilesGiveNoPicture) {
    // The OS/2 form has a 12-byte header that this decoder does not take.
    const auto os2 = readFile(make("os2", {"-type", "TrueColor"}, "BMP2"));
    // Without this check, a file refused for some other reason would pass as a test of the 12-byte
    // header.
    ASSERT_EQ(headerOf(os2).headerSize, 12u);
    EXPECT_EQ(std::unique_ptr<QImage>(MemPtrToBitmap(os2.data(), os2.size())), nullptr);

    const auto full = readFile(make("cut", {"-type", "TrueColor"}, "BMP3"));
    // 13 is one byte short of the file header, 54 is both headers without a pixel, and the last
    // length lacks a single byte.
    for (size_t length : {size_t(13), size_t(54), full.size() / 2, full.size() - 1})
        EXPECT_EQ(std::unique_ptr<QImage>(MemPtrToBitmap(full.data(), length)), nullptr) << length;
}

}  // namespace
