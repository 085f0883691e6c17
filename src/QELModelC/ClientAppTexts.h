#pragma once
// Small helpers shared by the client application's sources.
#include "QELLog.h"
#include "QELString.h"

namespace clientapp {

// The class name the client application's log lines and errors carry.
constexpr const char* kClass = "QELClientApp";

inline void log(int level, const QELString& text) { QELLog::Write(level, kClass, __LINE__, text); }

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
