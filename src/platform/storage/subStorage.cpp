/*
 * Opens a named child storage read-write, creating it on request; the caller releases the result.
 */
#include "subStorage.h"

IStorage* subStorage(IStorage* parent, const char* name, int create) {
    if (!parent || !name) return nullptr;
    const uint32_t mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    IStorage* storage = nullptr;
    HRESULT hr = parent->OpenStorage(name, mode, &storage);
    // Other failures, such as an already open element, yield null.
    if (hr == STG_E_FILENOTFOUND && create) hr = parent->CreateStorage(name, mode, &storage);
    return SUCCEEDED(hr) ? storage : nullptr;
}
