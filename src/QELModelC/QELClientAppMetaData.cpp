// The meta database: one server call (method 0x40000000 on the null object)
// whose reply is kept in the ".xdr" cache file. The request carries the
// stamp of the cached copy; when the server's stamp differs its reply is
// used and the cache rewritten, otherwise the cached copy is used.
//
// The cache file is "<InstallDirectory>/Data/<RPC host>.xdr", or
// "./<RPC host>.xdr" without "InstallDirectory". It is written to a
// temporary file in the same directory and renamed over the old one, so a
// reader sees the old file or the new one, never a part. A file that is
// empty, cut short or does not decode counts as no cache. A host name that
// is not a plain name (empty, holding '/', '\' or "..") names no file: the
// cache is then not used.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "QELClientApp.h"
#include "QELClientAppLock.h"
#include "QELException.h"
#include "ClientAppTexts.h"
#include "QELLog.h"
#include "QELMethodParam.h"
#include "ReqSvrClient.h"
#include "XCMETHOD_PARAMS.h"

using clientapp::kClass;
using clientapp::log;

namespace {

bool plainHostName(const QELString& host)
{
    if (host.empty() || host.find("..") != QELString::npos) return false;
    for (unsigned char c : host)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// The stamp of a list: the value of its last parameter.
bool stampOf(const tagMETHOD_PARAMS* list, int32_t& stamp)
{
    if (!list || list->count < 2 || !list->params) return false;
    try {
        QELMethodParam last(list, list->count - 1);
        if (last.type() != METHOD_PARAM_VALUE) return false;
        stamp = last.value().asLong();
        return true;
    } catch (...) {
        return false;
    }
}

// Replaces the file with the bytes: a temporary file in the same
// directory, flushed, then renamed over it.
bool replaceFile(const QELString& path, const std::vector<uint8_t>& bytes, QELString& error)
{
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (!ok) error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
}  // namespace

bool QELClientApp::initCachedMetaDatabase()
{
    QELClientAppLock lock(*this, "QELClientApp::initCachedMetaDatabase");
    if (m_rpcHost.empty()) {
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) == 0) m_rpcHost = name;
    }
    return loadMetaDatabase(nullptr);
}

QELString QELClientApp::metaCachePath(bool createDirectory)
{
    if (!plainHostName(m_rpcHost)) return {};
    QELString install;
    QELRegKey user(HKEY_CURRENT_USER, kProductKey);
    if (!(user.isValid() && user.GetValue("InstallDirectory", install))) {
        QELRegKey machine(HKEY_LOCAL_MACHINE, kProductKey);
        if (!(machine.isValid() && machine.GetValue("InstallDirectory", install))) install.clear();
    }
    QELString dir = "./";
    if (!install.empty()) {
        dir = install;
        if (dir.back() != '/') dir += "/";
        dir += "Data/";
        if (createDirectory && ::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
            throw QELException::format(__FILE__, __LINE__, kClass, "loadMetaDatabase",
                                       "Could not create directory \"%s\": %s", dir.c_str(), std::strerror(errno));
    }
    return dir + m_rpcHost + ".xdr";
}

bool QELClientApp::loadMetaDatabase(tagMETHOD_PARAMS*)
{
    QELClientAppLock lock(*this, "QELClientApp::loadMetaDatabase");
    if (!m_rpcClient) return false;
    QELString path = metaCachePath(true);
    if (path.empty())
        log(2, "QELClientApp::loadMetaDatabase: the host name \"" + m_rpcHost + "\" names no cache file; not cached");

    // The cached copy and its stamp (0: none).
    int32_t cachedStamp = 0;
    std::unique_ptr<XCMETHOD_PARAMS> cached;
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            cached = std::make_unique<XCMETHOD_PARAMS>(bytes.data(), bytes.size());
            if (!cached->valid() || !stampOf(cached->params(), cachedStamp)) {
                log(2, "QELClientApp::loadMetaDatabase: the cache file " + path + " is not usable (" +
                           (cached->valid() ? QELString("no stamp") : cached->error()) + ")");
                cached.reset();
                cachedStamp = 0;
            }
        }
    }

    // The request: the cached stamp.
    tagMETHOD_PARAMS request{};
    request.count = 1;
    request.params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    request.params[0].id = 1;
    request.params[0].type = METHOD_PARAM_VALUE;
    request.params[0].value.type = QELV_LONG;
    request.params[0].value.u.longVal = cachedStamp;
    tagSTRUCT_OBJID nullId{0, 0};
    tagMETHOD_PARAMS* reply = nullptr;
    uint32_t status = 0;
    char* message = nullptr;
    tagQEL_RET r = m_rpcClient->InvokeObjectMethod(&nullId, kMetaDataMethodId, &request, &reply, &status, &message);
    XCMETHOD_PARAMS::free(&request);
    ReqSvrClient::Free(message);
    int32_t serverStamp = 0;
    if (r != QEL_RET_SUCCESS || !reply || !stampOf(reply, serverStamp)) {
        log(2, QELString("QELClientApp::loadMetaDatabase: the meta-data call failed, result ") + std::to_string(r));
        XCMETHOD_PARAMS::release(reply);
        return false;
    }

    const tagMETHOD_PARAMS* use = reply;
    if (!cached || serverStamp != cachedStamp) {
        if (!path.empty()) {
            std::vector<uint8_t> bytes;
            QELString error;
            if (!XCMETHOD_PARAMS(reply).encode(bytes) || !replaceFile(path, bytes, error))
                log(2, "QELClientApp::loadMetaDatabase: cannot write the cache file " + path + ": " + error);
        }
    } else {
        use = cached->params();
    }

    // Parameters 1 to N-2 hold the tables, N-1 their names.
    std::vector<tagQELDBTABLE*> tables(QELMetaDatabase::kSlots, nullptr);
    uint32_t n = use->count;
    QELMethodParam names(use, n - 2);
    for (uint32_t i = 1; i + 2 <= n; ++i) {
        tagQELDBTABLE* table = use->params[i - 1].table;
        if (!table) continue;
        QELString name;
        try {
            name = names.cell(i, 0).asString();
        } catch (...) {
            continue;
        }
        int tc = QELMetaDatabase::TableClass(name.c_str());
        table->tableClass = tc;
        if (tc != 0) tables[tc] = table;
    }
    bool ok = metaDatabase().initialize(tables);
    XCMETHOD_PARAMS::release(reply);
    cached.reset();
    if (!ok) log(4, "QELClientApp::loadMetaDatabase: the meta tables do not initialise the meta database");
    return ok;
}
