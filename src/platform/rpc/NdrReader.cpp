/*
 * Builds floating-point values, checked counts and owned strings on the header's bounds-checked
 * reads.
 */
#include "NdrReader.h"

#include <bit>

float NdrReader::f32()
{
    uint32_t bits = u32();
    return std::bit_cast<float>(bits);
}

double NdrReader::f64()
{
    uint64_t bits = u64();
    return std::bit_cast<double>(bits);
}

void NdrReader::tooShort()
{
    throw NdrError("stub data too short");
}

void NdrReader::malformedString()
{
    throw NdrError("malformed string");
}

uint32_t NdrReader::count(size_t minElementSize)
{
    uint32_t n = u32();
    // Dividing avoids the overflow a product could have: with 10 bytes left and 4-byte elements, a
    // count of 3 is refused.
    if (minElementSize && n > remaining() / minElementSize)
        throw NdrError("count larger than the data");
    return n;
}

std::string NdrReader::stringBody()
{
    size_t n = 0;
    const char* p = stringChars(n);
    return std::string(p, n);
}

bool NdrReader::uniqueString(std::string& out)
{
    // `out` is filled only at the flush, so it must live until then.
    return pointer([this, &out] { out = stringBody(); });
}
