#pragma once
// Little-endian words and counted texts in streams, as the workspace streams
// store them. Readers check every length against the bytes left in the
// stream before they allocate anything.
#include "IStream.h"

#include <cstdint>
#include <string>
#include <string_view>

// Bytes between the seek pointer and the end of the stream (0 on failure).
uint64_t streamBytesLeft(IStream* stream);

// False when fewer than four bytes are left (the seek pointer then stays).
bool readStreamUInt32(IStream* stream, uint32_t& value);
bool readStreamInt32(IStream* stream, int32_t& value);
bool writeStreamUInt32(IStream* stream, uint32_t value);
bool writeStreamInt32(IStream* stream, int32_t value);

// A text is a 32-bit length L followed by L bytes: the characters and one
// terminating zero. The text ends at the first zero byte. False, with the
// seek pointer left where it was, when L exceeds maxLength or the bytes left
// in the stream.
bool readStreamText(IStream* stream, std::string& text, uint32_t maxLength);
bool writeStreamText(IStream* stream, std::string_view text);
