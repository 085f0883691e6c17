#pragma once
// A stream inside a compound file: a byte sequence with a seek pointer.
// Reference counted: the opener owns one reference and calls Release().
#include "StorageTypes.h"

#include <cstdint>

class IStream {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    // Reads at most cb bytes from the seek pointer; fewer at the end of the
    // stream (S_OK with *pcbRead telling how many). pcbRead may be null.
    virtual HRESULT Read(void* pv, uint32_t cb, uint32_t* pcbRead) = 0;
    // Writes cb bytes at the seek pointer, growing the stream as needed.
    virtual HRESULT Write(const void* pv, uint32_t cb, uint32_t* pcbWritten) = 0;
    // Moves the seek pointer; a position before the start fails with
    // STG_E_INVALIDFUNCTION. newPosition may be null.
    virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) = 0;
    virtual HRESULT SetSize(uint64_t newSize) = 0;
    virtual HRESULT Commit(uint32_t commitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT Stat(STATSTG* stat, uint32_t statFlag) = 0;

protected:
    virtual ~IStream() = default;
};
