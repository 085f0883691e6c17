/*
 * Runs the checksum eight bytes at a time and the rest singly, with the processor's instruction or
 * with tables built on first use. Both paths take and return the raw register; compute inverts it
 * on entry and exit. Passing an earlier result as crc therefore continues that checksum over the
 * next range.
 */
#include "Crc32c.h"

#include <cstring>

namespace {

struct Tables {
    uint32_t t[8][256];
    Tables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0x82F63B78u & (0u - (c & 1u)));
            t[0][i] = c;
        }
        // Entry t[s][i] is the effect of byte i followed by s zero bytes; it builds on table 0,
        // which must be complete first.
        for (uint32_t i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};

const Tables& tables()
{
    static const Tables tab;
    return tab;
}

uint32_t software(const uint8_t* p, size_t n, uint32_t c)
{
    const Tables& T = tables();
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        w ^= c;
        // The lowest byte has seven more to follow it, hence table 7; the highest has none.
        c = T.t[7][w & 0xFF] ^ T.t[6][(w >> 8) & 0xFF] ^ T.t[5][(w >> 16) & 0xFF] ^ T.t[4][(w >> 24) & 0xFF] ^
            T.t[3][(w >> 32) & 0xFF] ^ T.t[2][(w >> 40) & 0xFF] ^ T.t[1][(w >> 48) & 0xFF] ^ T.t[0][w >> 56];
        p += 8;
        n -= 8;
    }
    while (n--)
        c = (c >> 8) ^ T.t[0][(c ^ *p++) & 0xFF];
    return c;
}

#if defined(__x86_64__)
// Compiled for SSE4.2 regardless of the build's target, so it may run only after haveHardware has
// said yes.
__attribute__((target("sse4.2"))) uint32_t hardware(const uint8_t* p, size_t n, uint32_t c)
{
    uint64_t c64 = c;
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        c64 = __builtin_ia32_crc32di(c64, w);
        p += 8;
        n -= 8;
    }
    c = static_cast<uint32_t>(c64);
    while (n--)
        c = __builtin_ia32_crc32qi(c, *p++);
    return c;
}

bool haveHardware()
{
    static const bool have = __builtin_cpu_supports("sse4.2");
    return have;
}
#endif

} // namespace

namespace Crc32c {

uint32_t compute(const void* data, size_t size, uint32_t crc)
{
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t c = ~crc;
#if defined(__x86_64__)
    if (haveHardware())
        return ~hardware(p, size, c);
#endif
    return ~software(p, size, c);
}

} // namespace Crc32c
