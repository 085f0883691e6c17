#pragma once
// Builds BMP file images byte by byte for the image tests, so that each
// header field can be set to what a case needs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct BmpSpec {
    int32_t width = 1;
    int32_t height = 1;            // negative: rows top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;      // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t headerSize = 40;
    std::vector<uint32_t> palette; // 0x00RRGGBB, written as the colour table
    uint32_t colorsUsed = 0;
    std::array<uint32_t, 3> masks{};  // bit fields: red, green, blue
    std::vector<uint8_t> bits;
    uint32_t gap = 0;              // bytes between the table and the bits
    uint32_t sizeImage = 0;        // 0: the length of bits
};

// The file image; the offsets below name the fields tests change.
std::vector<uint8_t> buildBmp(const BmpSpec& spec);

namespace BmpField {
inline constexpr size_t FileSize = 2, OffBits = 10, HeaderSize = 14, Width = 18, Height = 22, Planes = 26,
                        BitCount = 28, Compression = 30, SizeImage = 34, ColorsUsed = 46, Masks = 54;
}

void putU32(std::vector<uint8_t>& image, size_t offset, uint32_t value);
void putU16(std::vector<uint8_t>& image, size_t offset, uint16_t value);
