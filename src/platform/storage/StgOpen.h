#pragma once
// Opening compound files as root storages.
#include "IStorage.h"

// Creates a compound file at path and opens it as a read-write root storage.
// With STGM_CREATE an existing file is replaced, otherwise an existing file
// gives STG_E_FILEALREADYEXISTS. The caller releases the storage; its last
// release writes pending changes, Commit on it writes them at once.
HRESULT StgCreateDocfile(const char* path, uint32_t mode, IStorage** storage);

// Opens an existing compound file as a root storage. STG_E_FILENOTFOUND when
// the file is missing, STG_E_FILEALREADYEXISTS when it is not a compound file,
// STG_E_DOCFILECORRUPT when it is damaged, STG_E_SHAREVIOLATION when another
// opener holds it.
HRESULT StgOpenStorage(const char* path, uint32_t mode, IStorage** storage);

// S_OK when the file is a compound file, S_FALSE when it is not,
// STG_E_FILENOTFOUND when it cannot be read.
HRESULT StgIsStorageFile(const char* path);
