#pragma once
// The meta database as a collection of its seventeen meta tables, by
// position or by table name.
#include "ICollectionX.h"

struct ILOBAppX;

struct IMetaDatabaseX : IDispatch {
    static constexpr IID iid = MakeGuid("308ff4b3-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT get_Item(VARIANT index, VARIANT* item) = 0;
    virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;
    virtual HRESULT get_Application(ILOBAppX** application) = 0;

protected:
    ~IMetaDatabaseX() = default;
};
