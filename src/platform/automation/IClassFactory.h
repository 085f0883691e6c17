#pragma once
// The maker of a class's objects, handed out by an in-process server's
// DllGetClassObject. LockServer(TRUE) keeps the server loaded.
#include "IUnknown.h"

struct IClassFactory : IUnknown {
    static constexpr IID iid = MakeGuid("00000001-0000-0000-c000-000000000046");
    // CLASS_E_NOAGGREGATION when outer is given and the class cannot be aggregated.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT LockServer(int lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The exports of an in-process server (a shared object), found by these names.
using DllGetClassObjectFn = HRESULT (*)(REFCLSID clsid, REFIID riid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
