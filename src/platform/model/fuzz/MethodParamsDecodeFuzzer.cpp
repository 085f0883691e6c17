// Feeds arbitrary bytes to the decoder of method-parameter lists. A buffer
// it accepts must read back cell by cell and encode to bytes that decode
// again to the same encoding. Inputs are taken both as whole buffers and,
// sealed with a valid header, as bodies, so that the body decoder is
// reached past the check value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "Crc32c.h"
#include "QELMethodParam.h"
#include "XCMETHOD_PARAMS.h"

static void put32(uint8_t* p, uint32_t v)
{
    v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

static void check(const uint8_t* data, size_t size)
{
    XCMETHOD_PARAMS d(data, size);
    if (!d.valid())
        return;
    const tagMETHOD_PARAMS* p = d;
    for (uint32_t i = 0; i < p->count; ++i) {
        QELMethodParam m(p, i);
        (void)m.value().asString();
        for (uint32_t r = 0; r < m.entries(); ++r)
            for (uint32_t c = 0; c <= m.columns(); ++c)
                (void)m.cell(r, c).asString();
    }
    uint8_t* again = nullptr;
    size_t n = 0;
    if (!XCMETHOD_PARAMS(p).encode(&again, &n))
        std::abort();
    XCMETHOD_PARAMS d2(again, n);
    if (!d2.valid())
        std::abort();
    uint8_t* third = nullptr;
    size_t n3 = 0;
    XCMETHOD_PARAMS(d2.params()).encode(&third, &n3);
    if (n3 != n || std::memcmp(again, third, n) != 0)
        std::abort();
    std::free(again);
    std::free(third);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check(data, size);
    if (size >= XCMETHOD_PARAMS::kHeaderSize) {
        // The same bytes after the header, as a body under a valid header.
        size_t body = size - XCMETHOD_PARAMS::kHeaderSize;
        std::vector<uint8_t> sealed(data, data + size);
        put32(&sealed[0], XCMETHOD_PARAMS::kMagic);
        put32(&sealed[4], XCMETHOD_PARAMS::kVersion);
        put32(&sealed[8], static_cast<uint32_t>(body));
        put32(&sealed[12], Crc32c::compute(sealed.data() + XCMETHOD_PARAMS::kHeaderSize, body));
        check(sealed.data(), sealed.size());
    }
    return 0;
}
