/*
 * Keeps a process-wide table from control id to factory function, guarded by one mutex. Ids are
 * lower-cased on the way in and on lookup, so both sides meet on the same key.
 */
#include "ControlHost.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {
std::mutex& hostMutex()
{
    // Built on first use, so a static Registrar in another source file can register before this
    // file's own statics would be set up.
    static std::mutex m;
    return m;
}
std::map<QELString, ControlHost::Factory>& factories()
{
    static std::map<QELString, ControlHost::Factory> f;
    return f;
}
QELString keyOf(const QELString& id)
{
    // "Some.Control.1" and "SOME.control.1" both become "some.control.1". The unsigned char
    // parameter keeps bytes above 127 from reaching tolower as negative values.
    QELString k = id;
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return k;
}
}  // namespace

void ControlHost::Register(const QELString& id, Factory factory)
{
    std::lock_guard<std::mutex> lock(hostMutex());
    factories()[keyOf(id)] = std::move(factory);
}

bool ControlHost::IsRegistered(const QELString& id)
{
    std::lock_guard<std::mutex> lock(hostMutex());
    return factories().count(keyOf(id)) != 0;
}

QWidget* ControlHost::Create(const QELString& id, QWidget* parent)
{
    Factory f;
    {
        std::lock_guard<std::mutex> lock(hostMutex());
        auto it = factories().find(keyOf(id));
        if (it == factories().end()) return nullptr;
        // Copied so that the factory runs after the lock is let go: a factory that itself calls
        // Create or Register would otherwise block on this non-recursive mutex.
        f = it->second;
    }
    return f ? f(parent) : nullptr;
}
