/*
 * Works out a hive's path from the environment and hands out one shared QELRegHive per kind and
 * path, so callers that open the same file share its mutex and parsed copy.
 */
#include "QELRegStore.h"

#include <cstdlib>
#include <map>
#include <pwd.h>
#include <unistd.h>

namespace {

QELString homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return QELString(home);
    if (struct passwd* pw = getpwuid(getuid()))
        return QELString(pw->pw_dir);
    return QELString("/tmp");
}

}  // namespace

QELString QELRegStore::hivePath(HiveKind kind)
{
    const char* dir = std::getenv("VELTRIX_REGISTRY_DIR");
    if (dir && *dir)
        return QELString(dir) + (kind == Machine ? "/machine.reg" : "/user.reg");
    if (kind == Machine)
        return QELString("/etc/veltrix/machine.reg");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME, such as "conf", is passed over in favour of .config in the home
    // folder.
    QELString base = (config && *config == '/') ? QELString(config) : homeFolder() + "/.config";
    return base + "/veltrix/user.reg";
}

std::shared_ptr<QELRegHive> QELRegStore::hive(HiveKind kind)
{
    static std::mutex mutex;
    static std::map<std::pair<int, QELString>, std::shared_ptr<QELRegHive>> hives;
    QELString path = hivePath(kind);
    std::lock_guard<std::mutex> lock(mutex);
    // The path is part of the key, so after a change of VELTRIX_REGISTRY_DIR a new hive is made
    // while holders of the old one keep theirs.
    auto& slot = hives[{int(kind), path}];
    if (!slot) {
        if (kind == Machine)
            slot = std::make_shared<QELRegHive>(path, "HKEY_LOCAL_MACHINE", "HKLM", 0644, 0755);
        else
            slot = std::make_shared<QELRegHive>(path, "HKEY_CURRENT_USER", "HKCU", 0600, 0700);
    }
    return slot;
}
