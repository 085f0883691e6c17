/*
 * Builds clear-text messages and converts received headers. FillHandshake and Build both lay their
 * own body fields behind the header that FillHeader writes; enciphering is left to the caller.
 */
#include "EEMessage.h"

#include <cstring>

namespace EEMessage {

void FillHeader(uint8_t* msg, uint16_t totalLength, uint32_t localAddress, uint32_t remoteAddress)
{
    // Bytes 42 to 63 get no other value, so this is what sets them.
    std::memset(msg, 0, kHeaderSize);
    Put16(msg, totalLength);
    Put16(msg + 2, kMarker);
    Put16(msg + 4, kHeaderLength);
    Put16(msg + 6, kVersion);
    std::memcpy(msg + 8, "PLVOGZYF", 8);
    Put32(msg + 16, 0xFFFFFFFF);
    // The address is already in network order; Put32 would swap it on a little-endian machine.
    std::memcpy(msg + 20, &localAddress, 4);
    std::memcpy(msg + 24, "KRWBNMA7", 8);
    Put16(msg + 32, 0);
    Put32(msg + 34, 0xFFFFFFFF);
    std::memcpy(msg + 38, &remoteAddress, 4);
}

void FillHandshake(uint8_t* msg, uint16_t type, uint32_t resumePoint, uint32_t word88, uint32_t localAddress,
                   uint32_t remoteAddress)
{
    FillHeader(msg, kHandshakeSize, localAddress, remoteAddress);
    // Together with the fields below, this sets all bytes from 64 to 91, so the caller's array may
    // start uninitialised.
    std::memset(msg + 64, 0, 16);
    Put16(msg + 64, 16);
    Put16(msg + 66, 0xFFFF);
    Put16(msg + 68, 0);
    msg[70] = 3;
    msg[71] = 0;
    Put32(msg + 72, 0);
    Put16(msg + 76, 0);
    Put16(msg + 78, type);
    Put16(msg + 80, 12);
    Put16(msg + 82, 3850);
    Put32(msg + 84, resumePoint);
    Put32(msg + 88, word88);
}

void HeaderToHostOrder(uint8_t* msg)
{
    // On a little-endian machine a second call would swap the fields back, so it must run once per
    // message, and only on 80 bytes or more.
    for (size_t off : {size_t(0), size_t(2), size_t(4), size_t(6), size_t(32), kTypeOffset}) {
        uint16_t v = Get16(msg + off);
        std::memcpy(msg + off, &v, 2);
    }
    msg[42] = 0;
}

std::vector<uint8_t> Build(uint16_t type, uint32_t word88, const std::vector<Item>& items)
{
    std::vector<uint8_t> m(kItemsOffset, 0);
    for (const Item& it : items) {
        // The item length counts its own 4 bytes of length and tag: "abc" takes 4 + 3 + 1 = 8. The
        // zero fill of resize supplies the terminator.
        size_t valueLength = it.isNumber ? 4 : it.text.size() + 1;
        size_t at = m.size();
        m.resize(at + 4 + valueLength, 0);
        Put16(&m[at], uint16_t(4 + valueLength));
        Put16(&m[at + 2], it.tag);
        if (it.isNumber)
            Put32(&m[at + 4], it.number);
        else
            std::memcpy(&m[at + 4], it.text.data(), it.text.size());
    }
    // The header comes last because the total length is known only once the items are in.
    FillHeader(m.data(), uint16_t(m.size()), 0, 0);
    Put16(&m[64], 16);
    Put16(&m[66], 0xFFFF);
    m[70] = 3;
    Put16(&m[kTypeOffset], type);
    Put16(&m[80], 12);
    Put16(&m[82], 3850);
    Put32(&m[88], word88);
    return m;
}
}
