/*
 * Turns a path into a root storage, or tests a file's signature without opening it as one.
 * Creating and opening share one helper that differs only in how the CompoundFile is obtained.
 */
#include "StgOpen.h"

#include "CompoundFile.h"
#include "CompoundStorage.h"

#include <cstdio>

namespace {

// Clears *storage before anything else can fail, and drops STGM_CREATE from the mode the root
// storage keeps.
HRESULT openRoot(const char* path, uint32_t mode, IStorage** storage, bool create) {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!path) return STG_E_INVALIDNAME;
    std::shared_ptr<CompoundFile> file;
    const HRESULT hr = create ? CompoundFile::create(path, mode, file) : CompoundFile::open(path, mode, file);
    if (FAILED(hr)) return hr;
    // The CompoundStorage constructor expects its caller to hold this mutex.
    std::lock_guard<std::mutex> lock(file->mutex());
    *storage = new CompoundStorage(file, file->root(), mode & ~STGM_CREATE, true);
    return S_OK;
}

}  // namespace

HRESULT StgCreateDocfile(const char* path, uint32_t mode, IStorage** storage) {
    return openRoot(path, mode, storage, true);
}

HRESULT StgOpenStorage(const char* path, uint32_t mode, IStorage** storage) {
    return openRoot(path, mode, storage, false);
}

HRESULT StgIsStorageFile(const char* path) {
    if (!path) return STG_E_INVALIDNAME;
    FILE* f = std::fopen(path, "rb");
    if (!f) return STG_E_FILENOTFOUND;
    uint8_t head[8] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // Passing n separates bytes really read from the zero fill in a short file. S_FALSE also
    // passes SUCCEEDED, so callers must compare with S_OK.
    return CompoundFile::hasSignature(head, n) ? S_OK : S_FALSE;
}
