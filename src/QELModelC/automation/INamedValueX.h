#pragma once
// A name, a word for the client's own use and a value: one output
// parameter of a server method. Value is the default member.
#include "IDispatch.h"

struct INamedValueX : IDispatch {
    static constexpr IID iid = MakeGuid("a89e1501-0e02-11d2-88c7-00aa003db8b6");
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_UserWord(LONG* word) = 0;
    virtual HRESULT put_UserWord(LONG word) = 0;
    virtual HRESULT get_Value(VARIANT* value) = 0;
    virtual HRESULT put_Value(VARIANT value) = 0;

protected:
    ~INamedValueX() = default;
};
