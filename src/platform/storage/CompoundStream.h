/*
 * Couples a reference count and a private seek pointer to a node shared with the file's tree. Each
 * object holds shared ownership of both file and node, so its data outlives removal from the tree.
 */
#pragma once
// A stream of a compound file held in memory (see CompoundFile).
#include "CompoundFile.h"
#include "IStream.h"

#include <atomic>
#include <memory>

class CompoundStream final : public IStream {
public:
    // The caller holds file->mutex().
    CompoundStream(std::shared_ptr<CompoundFile> file, std::shared_ptr<CompoundNode> node, uint32_t mode);

    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT Read(void* pv, uint32_t cb, uint32_t* pcbRead) override;
    HRESULT Write(const void* pv, uint32_t cb, uint32_t* pcbWritten) override;
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override;
    HRESULT SetSize(uint64_t newSize) override;
    HRESULT Commit(uint32_t commitFlags) override;
    HRESULT Revert() override;
    HRESULT Stat(STATSTG* stat, uint32_t statFlag) override;

    // Largest stream this layer holds.
    static constexpr uint64_t kMaxSize = 0x7FFFFFFFu;

private:
    // Private, so that the object can only end through Release.
    ~CompoundStream() override;
    HRESULT usable(bool forWrite) const;

    // Starts at one: the creator owns the first reference.
    std::atomic<uint32_t> refs_{1};
    std::shared_ptr<CompoundFile> file_;
    std::shared_ptr<CompoundNode> node_;
    uint32_t mode_;
    // Guarded by the file's mutex; may exceed the data size after Seek or SetSize.
    uint64_t position_ = 0;
};
