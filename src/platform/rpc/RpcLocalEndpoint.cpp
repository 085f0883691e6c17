/*
 * Turns an endpoint name into a socket path inside a per-user directory. The name is checked
 * before the directory is touched, and the directory is created and checked again for each path.
 * Failures come back as an empty string, with the reason in the optional error text.
 */
#include "RpcLocalEndpoint.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace RpcLocalEndpoint {

QELString directory(QELString* error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    QELString dir;
    if (runtime && *runtime == '/')
        dir = QELString(runtime) + "/veltrix";
    else
        dir = QELString::format("/tmp/veltrix-%u", static_cast<unsigned>(geteuid()));
    // An existing directory is no failure here; it has to pass the same checks as a new one.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = QELString::format("cannot create %s: %s", dir.c_str(), std::strerror(errno));
        return {};
    }
    struct stat st;
    // lstat does not follow a symbolic link, so a link at this path fails the directory test even
    // when its target is a directory.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        if (error) *error = QELString::format("%s is not a directory of this user", dir.c_str());
        return {};
    }
    // Mode 0755 has bits in 0077 and is narrowed to 0700; only a failing chmod refuses the
    // directory.
    if ((st.st_mode & 0077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
        if (error) *error = QELString::format("cannot restrict %s to mode 0700", dir.c_str());
        return {};
    }
    return dir;
}

bool validName(const QELString& endpoint)
{
    if (endpoint.empty() || endpoint.size() > 64 || endpoint[0] == '.') return false;
    for (char c : endpoint) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

QELString socketPath(const QELString& endpoint, QELString* error)
{
    if (!validName(endpoint)) {
        if (error) *error = QELString::format("invalid endpoint name \"%s\"", endpoint.c_str());
        return {};
    }
    QELString dir = directory(error);
    if (dir.empty()) return {};
    return dir + "/" + endpoint;
}

QELString freshName()
{
    // The atomic counter keeps names distinct between threads, the salt is drawn once per process.
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    return QELString::format("veltrix-%ld-%08x-%u", static_cast<long>(getpid()), salt,
                             counter.fetch_add(1) + 1);
}

}  // namespace RpcLocalEndpoint
