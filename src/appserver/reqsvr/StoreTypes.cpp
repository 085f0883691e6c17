/*
 * Tells which stored values are integers and renders values as text, choosing the member to read
 * by the type.
 */
#include "StoreTypes.h"

#include <cstdio>

bool StoreValue::isInteger() const {
    switch (type) {
    case Byte: case Short: case UShort: case Long: case ULong: case Date: case Time:
        return true;
    default:
        return false;
    }
}

std::string StoreValue::asText() const {
    if (isInteger()) return std::to_string(i);
    if (type == Float || type == Double) {
        char buf[64];
        // 17 significant digits are enough to read the same double back.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return buf;
    }
    if (type == SystemTime) {
        int16_t v[8] = {};
        // Joins bytes low first: E9 07 gives 2025. Values missing from a short text stay 0.
        for (size_t k = 0; k < 8 && 2 * k + 1 < s.size(); ++k)
            v[k] = static_cast<int16_t>(static_cast<uint8_t>(s[2 * k]) |
                                        (static_cast<uint8_t>(s[2 * k + 1]) << 8));
        char buf[64];
        // Skips v[2], the day of the week.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", v[0], v[1], v[3],
                      v[4], v[5], v[6], v[7]);
        return buf;
    }
    return s;
}
