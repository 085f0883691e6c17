/*
 * Reads and writes integers and length-prefixed texts through the IStream interface, assembling
 * words byte by byte so that the host's byte order does not matter. The text functions build on
 * the word functions, and the signed variants only cast.
 */
#include "StreamIO.h"

#include <cstring>
#include <vector>

namespace {

// Read reports success even when it delivers fewer bytes, so the count has to be compared as well.
bool readExact(IStream* stream, void* buffer, uint32_t size) {
    uint32_t got = 0;
    return SUCCEEDED(stream->Read(buffer, size, &got)) && got == size;
}

bool writeExact(IStream* stream, const void* buffer, uint32_t size) {
    uint32_t put = 0;
    return SUCCEEDED(stream->Write(buffer, size, &put)) && put == size;
}

void seekBack(IStream* stream, uint64_t position) {
    stream->Seek(static_cast<int64_t>(position), STREAM_SEEK_SET, nullptr);
}

}  // namespace

uint64_t streamBytesLeft(IStream* stream) {
    if (!stream) return 0;
    STATSTG st;
    uint64_t position = 0;
    // A seek by zero from the current position only reports where the pointer is.
    if (FAILED(stream->Stat(&st, STATFLAG_NONAME)) || FAILED(stream->Seek(0, STREAM_SEEK_CUR, &position)))
        return 0;
    // The pointer may lie past the end, where the subtraction would wrap.
    return position < st.cbSize ? st.cbSize - position : 0;
}

bool readStreamUInt32(IStream* stream, uint32_t& value) {
    if (!stream || streamBytesLeft(stream) < 4) return false;
    uint8_t b[4];
    if (!readExact(stream, b, 4)) return false;
    // The bytes 01 02 00 00 give 513.
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool readStreamInt32(IStream* stream, int32_t& value) {
    uint32_t u;
    if (!readStreamUInt32(stream, u)) return false;
    value = static_cast<int32_t>(u);
    return true;
}

bool writeStreamUInt32(IStream* stream, uint32_t value) {
    if (!stream) return false;
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return writeExact(stream, b, 4);
}

bool writeStreamInt32(IStream* stream, int32_t value) {
    return writeStreamUInt32(stream, static_cast<uint32_t>(value));
}

bool readStreamText(IStream* stream, std::string& text, uint32_t maxLength) {
    if (!stream) return false;
    uint64_t start = 0;
    if (FAILED(stream->Seek(0, STREAM_SEEK_CUR, &start))) return false;
    uint32_t length;
    if (!readStreamUInt32(stream, length)) return false;
    // The bytes left are counted after the length word. Testing them before the vector is made
    // keeps a damaged length from causing a huge allocation.
    if (length > maxLength || length > streamBytesLeft(stream)) {
        seekBack(stream, start);
        return false;
    }
    // A zero length, without even a terminator, is accepted as empty text; writeStreamText itself
    // stores at least 1.
    if (length == 0) {
        text.clear();
        return true;
    }
    std::vector<char> bytes(length);
    if (!readExact(stream, bytes.data(), length)) {
        seekBack(stream, start);
        return false;
    }
    // strnlen stops at the buffer's end when no zero byte was stored.
    text.assign(bytes.data(), strnlen(bytes.data(), bytes.size()));
    return true;
}

bool writeStreamText(IStream* stream, std::string_view text) {
    if (!stream || text.size() >= UINT32_MAX) return false;
    // The limit above keeps this sum within 32 bits. "abc" is stored as length 4, three characters
    // and a zero.
    const auto length = static_cast<uint32_t>(text.size() + 1);
    if (!writeStreamUInt32(stream, length)) return false;
    const char zero = 0;
    return writeExact(stream, text.data(), static_cast<uint32_t>(text.size())) && writeExact(stream, &zero, 1);
}
