/*
 * Converts UUIDs between their text form, the in-memory byte array and the two wire layouts, and
 * makes random ones. The array keeps the order of the text, so printing and big-endian output copy
 * it straight, while little-endian transfer reverses the first three fields. parse does the
 * checking that fromString builds on.
 */
#include "RpcUuid.h"

#include <sys/random.h>

#include <cstdio>
#include <stdexcept>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Walks the text with two cursors: i over characters and b over output bytes. The length check
// comes first because the loop reads text[i] and text[i + 1] without further bounds checks; the
// digit groups between dashes have even lengths, so a pair never straddles a dash, and exactly 16
// bytes are written.
std::optional<RpcUuid> RpcUuid::parse(std::string_view text)
{
    if (text.size() != 36) return std::nullopt;
    RpcUuid u;
    size_t b = 0;
    for (size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        int hi = hexValue(text[i]);
        int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The characters '8' and 'a' give 8 and 10, stored as 0x8a.
        u.bytes[b++] = static_cast<uint8_t>(hi << 4 | lo);
        i += 2;
    }
    return u;
}

RpcUuid RpcUuid::fromString(std::string_view text)
{
    return parse(text).value_or(RpcUuid{});
}

std::string RpcUuid::toString() const
{
    char buf[40];
    const auto& b = bytes;
    std::snprintf(buf, sizeof buf,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                  b[15]);
    return buf;
}

bool RpcUuid::isNil() const
{
    for (uint8_t c : bytes)
        if (c) return false;
    return true;
}

// The caller provides room for 16 bytes. In little-endian form 8a885d04-1ceb-11c9 goes out as 04
// 5d 88 8a, eb 1c, c9 11.
void RpcUuid::toWire(uint8_t* out, bool bigEndian) const
{
    if (bigEndian) {
        for (int i = 0; i < 16; ++i) out[i] = bytes[i];
        return;
    }
    // time_low (4), time_mid (2), time_hi_and_version (2) reversed; the rest as is.
    out[0] = bytes[3]; out[1] = bytes[2]; out[2] = bytes[1]; out[3] = bytes[0];
    out[4] = bytes[5]; out[5] = bytes[4];
    out[6] = bytes[7]; out[7] = bytes[6];
    for (int i = 8; i < 16; ++i) out[i] = bytes[i];
}

RpcUuid RpcUuid::fromWire(const uint8_t* in, bool bigEndian)
{
    RpcUuid u;
    if (bigEndian) {
        for (int i = 0; i < 16; ++i) u.bytes[i] = in[i];
        return u;
    }
    // Mirrors the swaps of toWire; the two must change together or a round trip no longer gives
    // the same UUID.
    u.bytes[0] = in[3]; u.bytes[1] = in[2]; u.bytes[2] = in[1]; u.bytes[3] = in[0];
    u.bytes[4] = in[5]; u.bytes[5] = in[4];
    u.bytes[6] = in[7]; u.bytes[7] = in[6];
    for (int i = 8; i < 16; ++i) u.bytes[i] = in[i];
    return u;
}

std::string RpcSyntaxId::toString() const
{
    return uuid.toString() + " v" + std::to_string(major) + "." + std::to_string(minor);
}

const RpcSyntaxId& NdrTransferSyntax()
{
    static const RpcSyntaxId id{RpcUuid::fromString("8a885d04-1ceb-11c9-9fe8-08002b104860"), 2, 0};
    return id;
}

RpcUuid RpcUuid::random()
{
    RpcUuid u;
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked, so the loop continues where the last call
    // ended.
    while (got < u.bytes.size()) {
        ssize_t n = getrandom(u.bytes.data() + got, u.bytes.size() - got, 0);
        if (n < 0) throw std::runtime_error("no random source");
        got += static_cast<size_t>(n);
    }
    // Fixes the version nibble to 4 and, below, the top two bits of byte 8 to binary 10: 0xB7
    // becomes 0x47, and 0xF3 becomes 0xB3.
    u.bytes[6] = static_cast<uint8_t>((u.bytes[6] & 0x0F) | 0x40);
    u.bytes[8] = static_cast<uint8_t>((u.bytes[8] & 0x3F) | 0x80);
    return u;
}
