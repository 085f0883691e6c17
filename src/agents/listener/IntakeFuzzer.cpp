// libFuzzer target over the intake path: framing, deciphering, record
// parsing and the queue record of every event.
//
// Input: one control byte, then the bytes of the stream. Bit 0 of the control
// byte set: the stream is clear messages, each enciphered here as the host
// would before it is fed (so that the record parser is reached); the high
// bits choose the size of the pieces the stream is fed in.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "EEClient.h"
#include "EEMessage.h"
#include "EscapeForLog.h"
#include "QELLog.h"
#include "ZrnEventFormat.h"

namespace {
EECipherKeys FuzzKeys()
{
    return EECipherKeys::FromHex("0123456789abcdef", "fedcba9876543210", "1111111111111111", "2222222222222222");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const EECipherKeys keys = FuzzKeys();
    static const EECipher host(keys.swapped());
    QELLog::SetLevel(7);  // nothing is written
    if (size < 1)
        return 0;
    uint8_t control = data[0];
    std::vector<uint8_t> stream(data + 1, data + size);
    if (control & 1) {
        size_t pos = 0;
        while (pos + 4 <= stream.size()) {
            size_t len = EEMessage::Get16(&stream[pos]);
            if (len < EEMessage::kHeaderSize || len > stream.size() - pos)
                break;
            host.Encode(&stream[pos], len);
            pos += len;
        }
    }
    size_t piece = size_t(control >> 1) + 1;
    EEClient client(0, keys);
    std::vector<uint8_t> record;
    std::string textForm;
    size_t sink = 0;
    for (size_t off = 0; off < stream.size(); off += piece) {
        client.Feed(stream.data() + off, std::min(piece, stream.size() - off), [&](const QXPRecord& r) {
            for (unsigned tag = 0; tag <= 65; ++tag)
                if (const char* v = r.Value(tag))
                    sink += std::strlen(v);
            if (const char* v = r.Value(65000))
                sink += std::strlen(v);
            if (const char* text = r.Value(65)) {
                ZrnFormat f = FormatZrnEvent(text, 4096, record, textForm);
                if (f == ZrnFormat::Ok || f == ZrnFormat::Wrapped)
                    sink += record.size() + EscapeForLog(textForm).size();
            }
        });
    }
    // Keep the reads from being optimised away.
    asm volatile("" : : "r"(sink) : "memory");
    return 0;
}
