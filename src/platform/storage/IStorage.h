#pragma once
// A storage inside a compound file: a directory of named sub-storages and
// streams. Reference counted: the opener owns one reference and calls
// Release(). Element names are UTF-8, at most 31 UTF-16 units, without
// '/', '\\', ':' or '!'; they compare without regard to case.
//
// Elements below a root are opened with STGM_SHARE_EXCLUSIVE; an element
// that is already open cannot be opened a second time (STG_E_ACCESSDENIED).
#include "IStream.h"
#include "StorageTypes.h"

#include <cstdint>
#include <vector>

class IStorage {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    // Creates a stream; an existing element of that name is replaced when
    // mode holds STGM_CREATE, otherwise the call fails with
    // STG_E_FILEALREADYEXISTS.
    virtual HRESULT CreateStream(const char* name, uint32_t mode, IStream** stream) = 0;
    // Opens an existing stream; STG_E_FILENOTFOUND when there is none.
    virtual HRESULT OpenStream(const char* name, uint32_t mode, IStream** stream) = 0;
    virtual HRESULT CreateStorage(const char* name, uint32_t mode, IStorage** storage) = 0;
    virtual HRESULT OpenStorage(const char* name, uint32_t mode, IStorage** storage) = 0;
    // Removes an element with everything below it; instances of it that are
    // still open answer STG_E_REVERTED from then on.
    virtual HRESULT DestroyElement(const char* name) = 0;
    virtual HRESULT RenameElement(const char* oldName, const char* newName) = 0;
    // The elements directly below this storage, in the order they were made.
    virtual HRESULT EnumElements(std::vector<STATSTG>& elements) = 0;
    // On the root storage writes the file; below it a no-op that checks the
    // storage is still valid.
    virtual HRESULT Commit(uint32_t commitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT Stat(STATSTG* stat, uint32_t statFlag) = 0;
    virtual HRESULT SetClass(const StorageClassId& clsid) = 0;

protected:
    virtual ~IStorage() = default;
};
