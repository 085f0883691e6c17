#pragma once
// A storage of a compound file held in memory (see CompoundFile). The root
// storage writes the file on Commit; every storage and stream keeps the file
// alive, and the last one released writes what is still pending.
#include "CompoundFile.h"
#include "IStorage.h"

#include <atomic>
#include <memory>

class CompoundStorage final : public IStorage {
public:
    // The caller holds file->mutex() (or is the only user of the file).
    CompoundStorage(std::shared_ptr<CompoundFile> file, std::shared_ptr<CompoundNode> node, uint32_t mode,
                    bool isRoot);

    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT CreateStream(const char* name, uint32_t mode, IStream** stream) override;
    HRESULT OpenStream(const char* name, uint32_t mode, IStream** stream) override;
    HRESULT CreateStorage(const char* name, uint32_t mode, IStorage** storage) override;
    HRESULT OpenStorage(const char* name, uint32_t mode, IStorage** storage) override;
    HRESULT DestroyElement(const char* name) override;
    HRESULT RenameElement(const char* oldName, const char* newName) override;
    HRESULT EnumElements(std::vector<STATSTG>& elements) override;
    HRESULT Commit(uint32_t commitFlags) override;
    HRESULT Revert() override;
    HRESULT Stat(STATSTG* stat, uint32_t statFlag) override;
    HRESULT SetClass(const StorageClassId& clsid) override;

private:
    ~CompoundStorage() override;
    HRESULT usable(bool forWrite) const;
    // Checks the mode of an element opened or created below this storage.
    HRESULT checkChildMode(uint32_t mode) const;
    // Finds or makes the element for Create*/Open*; the caller holds the lock.
    HRESULT prepareCreate(const char* name, uint32_t mode, bool asStorage, std::shared_ptr<CompoundNode>& out);
    HRESULT prepareOpen(const char* name, uint32_t mode, bool asStorage, std::shared_ptr<CompoundNode>& out);

    std::atomic<uint32_t> refs_{1};
    std::shared_ptr<CompoundFile> file_;
    std::shared_ptr<CompoundNode> node_;
    uint32_t mode_;
    bool isRoot_;
};
