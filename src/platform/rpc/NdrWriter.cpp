#include "NdrWriter.h"

void NdrWriter::uniqueString(const char* s)
{
    pointer(s != nullptr, [this, s] { stringBody(s); });
}

void NdrWriter::stringBody(std::string_view s)
{
    uint32_t n = static_cast<uint32_t>(s.size() + 1);
    u32(n);
    u32(0);
    u32(n);
    raw(s.data(), s.size());
    u8(0);
}
