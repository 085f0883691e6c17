#pragma once
// A read-only collection of VARIANT items: the common start of the
// collections, tables and rows of the automation layer. Item is the default
// member; _NewEnum lets clients iterate.
#include "IDispatch.h"

struct ICollectionX : IDispatch {
    static constexpr IID iid = MakeGuid("cd431331-0e03-11d1-87fe-00aa003db8b6");
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT get_Item(VARIANT index, VARIANT* item) = 0;
    virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;

protected:
    ~ICollectionX() = default;
};
