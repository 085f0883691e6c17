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

uint32_t NdrReader::count(size_t minElementSize)
{
    uint32_t n = u32();
    if (minElementSize && n > remaining() / minElementSize)
        throw NdrError("count larger than the data");
    return n;
}

const char* NdrReader::stringChars(size_t& length, bool& terminated)
{
    const uint8_t* head = block(12, 4);
    uint32_t max = get32(head);
    uint32_t offset = get32(head + 4);
    uint32_t actual = get32(head + 8);
    if (offset != 0 || actual > max) throw NdrError("malformed string");
    const uint8_t* p = take(actual);
    length = actual;
    terminated = length > 0 && p[length - 1] == 0;
    if (terminated) --length;
    return reinterpret_cast<const char*>(p);
}

std::string NdrReader::stringBody()
{
    size_t n = 0;
    const char* p = stringChars(n);
    return std::string(p, n);
}

bool NdrReader::uniqueString(std::string& out)
{
    return pointer([this, &out] { out = stringBody(); });
}
