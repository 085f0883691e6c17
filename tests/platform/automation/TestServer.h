#pragma once
// The in-process server the class-registry tests load: one class whose
// objects tell the server's lock count.
#include "Guid.h"
#include "IUnknown.h"

inline constexpr CLSID CLSID_TestServerObject = MakeGuid("6a1d4f20-3c5e-4b7a-8e9f-0a1b2c3d4e5f");
inline constexpr const char* kTestServerProgID = "Veltrix.TestServerObject.1";

struct ITestServerObject : IUnknown {
    static constexpr IID iid = MakeGuid("6a1d4f21-3c5e-4b7a-8e9f-0a1b2c3d4e5f");
    virtual HRESULT GetLockCount(LONG* count) = 0;
};
