#pragma once
// Layout helpers of event-enablement messages: a 64-byte header, then the
// body; every number big-endian on the wire.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace EEMessage {
constexpr uint16_t kMarker = 0x1040;
constexpr uint16_t kHeaderLength = 60;
constexpr uint16_t kVersion = 1;
constexpr uint16_t kTypeEvent = 3849;
constexpr uint16_t kTypeAck = 3850;
constexpr uint16_t kTypeHello = 3851;
constexpr uint16_t kType3852 = 3852;
constexpr size_t kHeaderSize = 64;
constexpr size_t kHandshakeSize = 92;
constexpr size_t kTypeOffset = 78;
constexpr size_t kItemsOffset = 96;
constexpr size_t kMaxLength = 32767;
constexpr uint16_t kDefaultPort = 4030;
constexpr uint32_t kListenerKind = 256;
constexpr uint32_t kEnqueuerKind = 255;

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Writes the 64 header bytes (clear text). Addresses are in network order.
void FillHeader(uint8_t* msg, uint16_t totalLength, uint32_t localAddress, uint32_t remoteAddress);
// Fills a 92-byte handshake message: type 3850 (word 0) or 3851 (client kind).
void FillHandshake(uint8_t* msg, uint16_t type, uint32_t resumePoint, uint32_t word88, uint32_t localAddress,
                   uint32_t remoteAddress);

// Turns the received header's 16-bit fields (length, marker, header length,
// version, the word at 32 and the type) to host order in place and ends the
// address text at byte 42, as the record expects them.
void HeaderToHostOrder(uint8_t* msg);

// One tagged item of a message body: a text (sent with its terminator) or,
// for the number tags, a 32-bit number.
struct Item {
    uint16_t tag = 0;
    std::string text;
    bool isNumber = false;
    uint32_t number = 0;
    static Item Text(uint16_t tag, std::string t) { return {tag, std::move(t), false, 0}; }
    static Item Number(uint16_t tag, uint32_t n) { return {tag, {}, true, n}; }
};
// A whole clear-text message of `type` with its items from offset 96.
std::vector<uint8_t> Build(uint16_t type, uint32_t word88, const std::vector<Item>& items);
}
