/*
 * Tries open, then create, and lets the last HRESULT decide the result.
 */
#include "subStream.h"

IStream* subStream(IStorage* parent, const char* name, int create) {
    if (!parent || !name) return nullptr;
    const uint32_t mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    IStream* stream = nullptr;
    HRESULT hr = parent->OpenStream(name, mode, &stream);
    // Any other open error, such as access denied, skips creation.
    if (hr == STG_E_FILENOTFOUND && create) hr = parent->CreateStream(name, mode, &stream);
    return SUCCEEDED(hr) ? stream : nullptr;
}
