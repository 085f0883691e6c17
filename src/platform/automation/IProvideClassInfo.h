#pragma once
// An object's own description: the type information of its class
// (coclass) and, for IProvideClassInfo2, the IID of its default event
// interface.
#include "IUnknown.h"

struct ITypeInfo;

inline constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

struct IProvideClassInfo : IUnknown {
    static constexpr IID iid = MakeGuid("b196b283-bab4-101a-b69c-00aa00341d07");
    virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

protected:
    ~IProvideClassInfo() = default;
};

struct IProvideClassInfo2 : IProvideClassInfo {
    static constexpr IID iid = MakeGuid("a6bc3ac0-dbaa-11ce-9de3-00aa004bb851");
    virtual HRESULT GetGUID(DWORD kind, GUID* guid) = 0;

protected:
    ~IProvideClassInfo2() = default;
};
