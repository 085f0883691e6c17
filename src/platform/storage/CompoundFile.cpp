/*
 * Converts between a compound file on disk and a tree of CompoundNode, using libgsf for the
 * format. Opening locks the file, reads it whole and parses it; the tree is then changed in memory
 * by its users, who call markDirty under mutex(). flushLocked serializes a dirty tree and
 * writeImage swaps the result in by rename, handing the lock over to the new descriptor. The
 * destructor flushes whatever is still unsaved, then closes the descriptor and so drops the lock.
 */
#include "CompoundFile.h"

#include "ElementName.h"
#include "QELLog.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kChunk = 64 * 1024;

void initGsf() {
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // A damaged file is reported to the caller as a result code; the
        // library's own complaints about it are not for the operator.
        const auto quiet = [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {};
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                        G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO |
                                                        G_LOG_LEVEL_DEBUG);
        g_log_set_handler("libgsf:msole", levels, quiet, nullptr);
    });
}

// Owns one GObject reference.
template <typename T>
struct GRef {
    T* p = nullptr;
    // Takes over the reference it is given without adding one, which suits the libgsf calls here
    // that return a new object.
    explicit GRef(T* q = nullptr) : p(q) {}
    ~GRef() { if (p) g_object_unref(p); }
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    T* get() const { return p; }
};

// Errors without a case of their own come back as a write fault, also when the failing call was an
// open.
HRESULT errnoToResult(int err) {
    switch (err) {
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR: return STG_E_PATHNOTFOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: return STG_E_ACCESSDENIED;
    case EEXIST: return STG_E_FILEALREADYEXISTS;
    case ENOSPC: case EDQUOT: case EFBIG: return STG_E_MEDIUMFULL;
    case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
    case EWOULDBLOCK: return STG_E_SHAREVIOLATION;
    default: return STG_E_WRITEFAULT;
    }
}

// Lock that a root opened with this mode takes: writers always lock
// exclusively (the file is rewritten as a whole), readers as their sharing
// mode asks.
int lockFor(uint32_t mode) {
    // These bits hold the sharing mode and the low two bits the access mode. A reader with
    // STGM_SHARE_DENY_WRITE gets a shared lock, so several such readers coexist; one with
    // STGM_SHARE_DENY_NONE takes no lock.
    const uint32_t share = mode & 0x70;
    if ((mode & 3) != STGM_READ || share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ)
        return LOCK_EX;
    if (share == STGM_SHARE_DENY_WRITE) return LOCK_SH;
    return 0;
}

HRESULT checkRootMode(uint32_t mode) {
    const uint32_t unsupported = STGM_TRANSACTED | STGM_CONVERT | STGM_PRIORITY |
                                 STGM_DELETEONRELEASE | STGM_SIMPLE;
    if (mode & unsupported) return STG_E_INVALIDFLAG;
    // Access is read, write or read-write; the fourth value of the two bits has no meaning.
    if ((mode & 3) == 3) return STG_E_INVALIDFLAG;
    const uint32_t share = mode & 0x70;
    // A sharing mode of zero is accepted and, in lockFor, treated for readers like
    // STGM_SHARE_DENY_NONE.
    if (share != 0 && share != STGM_SHARE_DENY_NONE && share != STGM_SHARE_DENY_READ &&
        share != STGM_SHARE_DENY_WRITE && share != STGM_SHARE_EXCLUSIVE)
        return STG_E_INVALIDFLAG;
    return S_OK;
}

// The file a path names: a symbolic link is followed so that rewriting the
// file replaces its target, not the link. A path that does not exist yet
// stays as it is.
std::string resolvedPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// Needed because mkstemp creates files with mode 0600. A umask of 0027 gives 0640; if the line
// cannot be found, 022 is assumed, which gives 0644.
mode_t newFileMode() {
    // The process umask, read without changing it.
    std::ifstream status("/proc/self/status");
    std::string line;
    mode_t mask = 022;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

// A write may take only part of the buffer or be interrupted by a signal, so it goes on until all
// is written. On false, errno holds the reason.
bool writeAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// "a.dat" gives ".", "/a.dat" gives "/" and "/x/a.dat" gives "/x".
std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Copies the elements below dir into node, recursing into storages. On failure node is left partly
// filled, so the caller must discard it.
HRESULT loadChildren(GsfInfile* dir, CompoundNode& node, int depth, size_t fileSize) {
    // The root is depth 0, so a storage at depth 64 is still read and one at 65 is refused. This
    // bounds the recursion on a damaged directory.
    if (depth > CompoundFile::kMaxDepth) return STG_E_DOCFILECORRUPT;
    const int n = gsf_infile_num_children(dir);
    for (int i = 0; i < n; ++i) {
        const char* name = gsf_infile_name_by_index(dir, i);
        GRef<GsfInput> child(gsf_infile_child_by_index(dir, i));
        if (!name || !child.get() || !GSF_IS_INFILE(child.get())) return STG_E_DOCFILECORRUPT;
        // Names are compared without case, so "A" beside "a" is refused too; otherwise find could
        // never reach the second one.
        if (node.find(name)) return STG_E_DOCFILECORRUPT;  // two elements of one name
        auto c = std::make_shared<CompoundNode>();
        c->name = name;
        GsfInfile* childFile = GSF_INFILE(child.get());
        // libgsf answers -1 for an element that cannot have children, so an empty storage (0) is
        // still told apart from a stream.
        if (gsf_infile_num_children(childFile) >= 0) {
            c->isStorage = true;
            if (GSF_IS_INFILE_MSOLE(childFile))
                gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(childFile), c->clsid.data());
            const HRESULT hr = loadChildren(childFile, *c, depth + 1, fileSize);
            if (FAILED(hr)) return hr;
        } else {
            const gsf_off_t size = gsf_input_size(child.get());
            // A stream cannot be larger than the file holding it. Checking first keeps a damaged
            // size from causing a huge allocation.
            if (size < 0 || static_cast<uint64_t>(size) > fileSize) return STG_E_DOCFILECORRUPT;
            c->data.resize(static_cast<size_t>(size));
            size_t done = 0;
            while (done < c->data.size()) {
                const size_t part = std::min(kChunk, c->data.size() - done);
                if (!gsf_input_read(child.get(), part, c->data.data() + done)) return STG_E_DOCFILECORRUPT;
                done += part;
            }
        }
        node.children.push_back(std::move(c));
    }
    return S_OK;
}

// Writes the children in their stored order. A child must be closed before the next one is
// started, and it is closed even after a failed write.
bool writeChildren(GsfOutfile* dir, const CompoundNode& node) {
    for (const auto& c : node.children) {
        GRef<GsfOutput> out(gsf_outfile_new_child(dir, c->name.c_str(), c->isStorage));
        if (!out.get()) return false;
        bool ok = true;
        if (c->isStorage) {
            if (GSF_IS_OUTFILE_MSOLE(out.get()))
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(out.get()), c->clsid.data());
            ok = writeChildren(GSF_OUTFILE(out.get()), *c);
        } else {
            size_t done = 0;
            while (ok && done < c->data.size()) {
                const size_t part = std::min(kChunk, c->data.size() - done);
                ok = gsf_output_write(out.get(), part, c->data.data() + done);
                done += part;
            }
        }
        if (!gsf_output_close(out.get())) ok = false;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool CompoundFile::hasSignature(const uint8_t* data, size_t size) {
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

HRESULT CompoundFile::parse(const uint8_t* data, size_t size, std::shared_ptr<CompoundNode>& root) {
    initGsf();
    // This result tells a file of another kind, including one shorter than the signature, from a
    // compound file that is damaged.
    if (!hasSignature(data, size)) return STG_E_FILEALREADYEXISTS;
    // With FALSE libgsf borrows the buffer, so it must outlive the input. That holds here because
    // loadChildren copies every stream before the return.
    GRef<GsfInput> input(gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE));
    if (!input.get()) return STG_E_INSUFFICIENTMEMORY;
    GError* err = nullptr;
    GRef<GsfInfile> ole(gsf_infile_msole_new(input.get(), &err));
    if (err) g_error_free(err);
    if (!ole.get()) return STG_E_DOCFILECORRUPT;
    auto node = std::make_shared<CompoundNode>();
    node->isStorage = true;
    node->name = "Root Entry";
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.get()), node->clsid.data());
    const HRESULT hr = loadChildren(ole.get(), *node, 0, size);
    if (FAILED(hr)) return hr;
    // The caller's root is set only after a full load, so a failed parse leaves it unchanged.
    root = std::move(node);
    return S_OK;
}

HRESULT CompoundFile::serialize(const CompoundNode& root, std::vector<uint8_t>& image) {
    initGsf();
    GRef<GsfOutput> mem(gsf_output_memory_new());
    bool ok;
    {
        // The container must be closed before the memory output is read, since closing writes the
        // remaining structures of the format. The block also releases it first.
        GRef<GsfOutfile> ole(gsf_outfile_msole_new(mem.get()));
        if (!ole.get()) return STG_E_INSUFFICIENTMEMORY;
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), root.clsid.data());
        ok = writeChildren(ole.get(), root);
        if (!gsf_output_close(GSF_OUTPUT(ole.get()))) ok = false;
    }
    if (!ok) return STG_E_CANTSAVE;
    const gsf_off_t size = gsf_output_size(mem.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(mem.get()));
    if (size < 0 || (size > 0 && !bytes)) return STG_E_CANTSAVE;
    image.assign(bytes, bytes + size);
    return S_OK;
}

CompoundFile::CompoundFile(std::string path, uint32_t mode, int fd, int lockOp)
    : path_(std::move(path)), mode_(mode), fd_(fd), lockOp_(lockOp) {}

// Runs when the last shared owner lets go. The lock on the file is held until the flush is over,
// because only the close below drops it.
CompoundFile::~CompoundFile() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Nobody is left to hear a failure but the log; Commit reports it.
        const HRESULT hr = flushLocked();
        if (FAILED(hr))
            QELLog::Write(4, "CompoundFile", __LINE__,
                          QELString::format("CompoundFile::~CompoundFile: could not write \"%s\". Error=0x%08x",
                                            path_.c_str(), static_cast<unsigned>(hr)));
    }
    if (fd_ >= 0) ::close(fd_);
}

HRESULT CompoundFile::create(const std::string& givenPath, uint32_t mode, std::shared_ptr<CompoundFile>& out) {
    HRESULT hr = checkRootMode(mode);
    if (FAILED(hr)) return hr;
    if ((mode & 3) == STGM_READ) return STG_E_INVALIDFLAG;  // a new file must be writable
    if (givenPath.empty()) return STG_E_INVALIDNAME;
    const std::string path = resolvedPath(givenPath);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // Without STGM_CREATE an existing path is refused before it is opened or locked.
        if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
        if (!S_ISREG(st.st_mode)) return STG_E_ACCESSDENIED;
    }
    // Take the lock on an existing file first so that a holder is not overwritten.
    int fd = -1;
    if (::stat(path.c_str(), &st) == 0) {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return errnoToResult(errno);
        // Does not wait: if another opener holds a lock, creation fails at once and that file
        // stays as it is.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return STG_E_SHAREVIOLATION;
        }
    }
    // The object now owns the descriptor, so the early returns below close it. The tree is not
    // marked dirty, so its destructor writes nothing then.
    std::shared_ptr<CompoundFile> file(new CompoundFile(path, mode, fd, LOCK_EX));
    file->root_ = std::make_shared<CompoundNode>();
    file->root_->isStorage = true;
    file->root_->name = "Root Entry";
    std::vector<uint8_t> image;
    hr = serialize(*file->root_, image);
    if (FAILED(hr)) return hr;
    // When a file is being replaced, the new one takes over its permission bits.
    hr = file->writeImage(image, fd >= 0);
    if (FAILED(hr)) return hr;
    out = std::move(file);
    return S_OK;
}

HRESULT CompoundFile::open(const std::string& givenPath, uint32_t mode, std::shared_ptr<CompoundFile>& out) {
    HRESULT hr = checkRootMode(mode);
    if (FAILED(hr)) return hr;
    if (mode & STGM_CREATE) return STG_E_INVALIDFLAG;
    if (givenPath.empty()) return STG_E_INVALIDNAME;
    const std::string path = resolvedPath(givenPath);
    const bool write = (mode & 3) != STGM_READ;
    const int fd = ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return errnoToResult(errno);
    const int lockOp = lockFor(mode);
    // Built before the checks so that each failure below closes the descriptor. The tree is still
    // null then, which is harmless as flushLocked returns early on a clean file.
    std::shared_ptr<CompoundFile> file(new CompoundFile(path, mode, fd, lockOp));
    // flock belongs to the open file description, so a second open within this process conflicts
    // just as one from another process does.
    if (lockOp != 0 && ::flock(fd, lockOp | LOCK_NB) != 0) return STG_E_SHAREVIOLATION;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return STG_E_READFAULT;
    // A directory can be opened for reading, so it is turned away here and not by the open.
    if (!S_ISREG(st.st_mode)) return STG_E_ACCESSDENIED;
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) return STG_E_INSUFFICIENTMEMORY;
    std::vector<uint8_t> image(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < image.size()) {
        const ssize_t r = ::pread(fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
        if (r < 0 && errno == EINTR) continue;
        // Zero bytes before the expected end means the file shrank after its size was taken.
        if (r <= 0) return STG_E_READFAULT;
        done += static_cast<size_t>(r);
    }
    hr = parse(image.data(), image.size(), file->root_);
    if (FAILED(hr)) return hr;
    out = std::move(file);
    return S_OK;
}

HRESULT CompoundFile::flushLocked() {
    if (!dirty_ || !canWrite()) return S_OK;
    std::vector<uint8_t> image;
    HRESULT hr = serialize(*root_, image);
    if (FAILED(hr)) return hr;
    hr = writeImage(image, true);
    // The flag stays set after a failure, so a later commit or the destructor tries again.
    if (SUCCEEDED(hr)) dirty_ = false;
    return hr;
}

// Writes the image to a new file in the same folder, locks it, and renames it
// over the path, so that readers see either the old or the new file whole.
HRESULT CompoundFile::writeImage(const std::vector<uint8_t>& image, bool replacing) {
    const std::string dir = directoryOf(path_);
    const auto slash = path_.rfind('/');
    const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // For "/x/a.dat" the pattern is "/x/.a.dat.XXXXXX". Staying in the same folder keeps the
    // rename within one file system, where it is atomic.
    std::string tmp = dir + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return errno == ENOENT ? STG_E_PATHNOTFOUND : errnoToResult(errno);
    struct stat st {};
    mode_t perms = newFileMode();
    if (replacing && fd_ >= 0 && ::fstat(fd_, &st) == 0) perms = st.st_mode & 07777;
    // The data is synced before the rename, so that a crash cannot leave the path naming a file
    // whose content never reached the disk.
    bool ok = ::fchmod(fd, perms) == 0 && writeAll(fd, image.data(), image.size()) && ::fsync(fd) == 0;
    const int err = errno;
    // Locked while still under its temporary name, so no other opener can slip in between the
    // rename and the lock.
    if (ok && lockOp_ != 0) ok = ::flock(fd, lockOp_ | LOCK_NB) == 0;
    if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        const int e = errno ? errno : err;
        ::unlink(tmp.c_str());
        ::close(fd);
        return e == ENOSPC || e == EDQUOT ? STG_E_MEDIUMFULL : errnoToResult(e);
    }
    // Syncing the folder makes the rename itself durable. A failure is ignored, as the new file is
    // already in place.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // The old descriptor, with its lock on the replaced file, is closed only now that the new one
    // is locked and in place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return S_OK;
}
