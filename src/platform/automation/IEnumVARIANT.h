#pragma once
// Iteration over a collection's items: Next copies up to `count` items into
// the caller's VARIANTs (S_FALSE when fewer were left), Skip moves on,
// Reset starts over, Clone makes an independent enumerator at the same
// position.
#include "IUnknown.h"
#include "Variant.h"

struct IEnumVARIANT : IUnknown {
    static constexpr IID iid = MakeGuid("00020404-0000-0000-c000-000000000046");
    virtual HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

protected:
    ~IEnumVARIANT() = default;
};
