/*
 * Lays out a BMP file in memory from a BmpSpec. buildBmp first works out where the colour table
 * and the bits start, allocates a zeroed buffer of the final size, then fills the fields through
 * putU16 and putU32. Fields not written stay zero, and the values are not checked against each
 * other.
 */
#include "BmpBuilder.h"

#include <algorithm>

// Lowest byte first: 0x00FF8040 is stored as 40 80 FF 00. The buffer must already reach offset +
// 4.
void putU32(std::vector<uint8_t>& image, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void putU16(std::vector<uint8_t>& image, size_t offset, uint16_t value) {
    image[offset] = static_cast<uint8_t>(value);
    image[offset + 1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> buildBmp(const BmpSpec& s) {
    // Only a 40-byte header is followed by separate masks; in a longer one offset 54 lies inside
    // the header.
    const bool masksAfterHeader = s.compression == 3 && s.headerSize == 40;
    const size_t tableAt = 14 + s.headerSize + (masksAfterHeader ? 12 : 0);
    // With a 40-byte header, two palette entries and no gap, the table is at 54 and the bits at
    // 62.
    const size_t bitsAt = tableAt + 4 * s.palette.size() + s.gap;
    std::vector<uint8_t> image(bitsAt + s.bits.size(), 0);
    image[0] = 'B';
    image[1] = 'M';
    putU32(image, BmpField::FileSize, static_cast<uint32_t>(image.size()));
    putU32(image, BmpField::OffBits, static_cast<uint32_t>(bitsAt));
    putU32(image, BmpField::HeaderSize, s.headerSize);
    putU32(image, BmpField::Width, static_cast<uint32_t>(s.width));
    putU32(image, BmpField::Height, static_cast<uint32_t>(s.height));
    putU16(image, BmpField::Planes, 1);
    putU16(image, BmpField::BitCount, s.bitCount);
    putU32(image, BmpField::Compression, s.compression);
    putU32(image, BmpField::SizeImage, s.sizeImage ? s.sizeImage : static_cast<uint32_t>(s.bits.size()));
    putU32(image, BmpField::ColorsUsed, s.colorsUsed);
    if (s.compression == 3)
        for (int i = 0; i < 3; ++i) putU32(image, BmpField::Masks + 4 * i, s.masks[i]);
    for (size_t i = 0; i < s.palette.size(); ++i) putU32(image, tableAt + 4 * i, s.palette[i]);
    std::copy(s.bits.begin(), s.bits.end(), image.begin() + static_cast<long>(bitsAt));
    return image;
}
