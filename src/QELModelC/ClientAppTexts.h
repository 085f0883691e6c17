#pragma once
// Small text helpers of the client application's sources.
#include "QELString.h"

namespace clientapp {

// The text, or null when it is empty (the request-server client takes null
// for a setting that is not given).
inline const char* orNull(const QELString& s) { return s.empty() ? nullptr : s.c_str(); }

// Overwrites a secret in place, then empties it.
inline void wipe(QELString& s)
{
    if (!s.empty()) {
        volatile char* p = &s[0];
        for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
    }
    s.clear();
}

}  // namespace clientapp
