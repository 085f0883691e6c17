// Feeds arbitrary text to the decoder of object id lists. A list it accepts
// holds no null id and no more ids than allowed, and encodes to a text that
// decodes to the same ids.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ObjIDVText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr size_t kMax = 64;
    auto ids = ObjIDVText::decode(text, kMax);
    if (!ids)
        return 0;
    if (ids->empty() || ids->size() > kMax)
        std::abort();
    for (const ObjID& id : *ids)
        if (id.isNull())
            std::abort();
    const QELString again = ObjIDVText::encode(*ids);
    auto back = ObjIDVText::decode(again, kMax);
    if (!back || *back != *ids)
        std::abort();
    return 0;
}
