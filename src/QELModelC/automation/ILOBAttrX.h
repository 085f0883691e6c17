#pragma once
// One attribute of one model object: its value (the default member,
// writable), name, id, the automation object of its model object, and an
// attached object.
#include "IDispatch.h"

struct ILOBAttrX : IDispatch {
    static constexpr IID iid = MakeGuid("37dfa951-1c08-11d1-8817-00aa003db8b6");
    virtual HRESULT get_Value(VARIANT* value) = 0;
    virtual HRESULT put_Value(VARIANT value) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_ID(LONG* id) = 0;
    virtual HRESULT get_Object(IDispatch** object) = 0;
    virtual HRESULT get_AttachedObject(IUnknown** object) = 0;

protected:
    ~ILOBAttrX() = default;
};
