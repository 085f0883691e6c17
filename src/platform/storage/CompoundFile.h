#pragma once
// The file behind a root storage. The whole element tree is held in memory:
// an existing file is read once when opened, and the file is rewritten as a
// whole (temporary file in the same folder, then rename) when the root is
// committed and when the last storage or stream of the file is released.
// The open file is locked (flock) by its sharing mode so that a second
// opener, in this or another process, is refused.
#include "CompoundNode.h"
#include "StorageTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CompoundFile {
public:
    // Creates the file and writes an empty compound file into it. With
    // STGM_CREATE an existing file is replaced, otherwise it fails with
    // STG_E_FILEALREADYEXISTS.
    static HRESULT create(const std::string& path, uint32_t mode, std::shared_ptr<CompoundFile>& out);
    // Opens and reads an existing file. STG_E_FILENOTFOUND when it is missing,
    // STG_E_FILEALREADYEXISTS when it is not a compound file,
    // STG_E_DOCFILECORRUPT when its structure is damaged,
    // STG_E_SHAREVIOLATION when another opener holds it.
    static HRESULT open(const std::string& path, uint32_t mode, std::shared_ptr<CompoundFile>& out);

    // The file image <-> element tree.
    static HRESULT parse(const uint8_t* data, size_t size, std::shared_ptr<CompoundNode>& root);
    static HRESULT serialize(const CompoundNode& root, std::vector<uint8_t>& image);
    // True when the data starts with the compound-file signature.
    static bool hasSignature(const uint8_t* data, size_t size);

    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    std::mutex& mutex() { return mutex_; }
    const std::shared_ptr<CompoundNode>& root() const { return root_; }
    const std::string& path() const { return path_; }
    uint32_t mode() const { return mode_; }
    bool canWrite() const { return (mode_ & 3) != STGM_READ; }
    bool canRead() const { return (mode_ & 3) != STGM_WRITE; }

    void markDirty() { dirty_ = true; }
    // Writes the file when anything changed; the caller holds mutex().
    HRESULT flushLocked();

    // Limits on what is read from a file.
    static constexpr size_t kMaxFileSize = size_t(1) << 30;
    static constexpr int kMaxDepth = 64;

private:
    CompoundFile(std::string path, uint32_t mode, int fd, int lockOp);
    HRESULT writeImage(const std::vector<uint8_t>& image, bool replacing);

    std::mutex mutex_;
    std::string path_;
    uint32_t mode_;
    int fd_;       // open descriptor of the file that carries the lock, or -1
    int lockOp_;   // LOCK_EX, LOCK_SH or 0
    bool dirty_ = false;
    std::shared_ptr<CompoundNode> root_;
};
