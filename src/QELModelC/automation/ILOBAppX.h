#pragma once
// The model application: login particulars, the logged-in state, server
// string ids and the meta database. The members named NotImplemented answer
// E_NOTIMPL and write nothing.
#include "IDispatch.h"

struct IMetaDatabaseX;

struct ILOBAppX : IDispatch {
    static constexpr IID iid = MakeGuid("41f72130-ff96-11d0-87f1-00aa003db8b6");
    virtual HRESULT NotImplemented1(LONG, LONG, LONG, LONG) = 0;
    virtual HRESULT get_Server(BSTR* server) = 0;
    virtual HRESULT NotImplemented3(LONG) = 0;
    virtual HRESULT get_Username(BSTR* user) = 0;
    virtual HRESULT NotImplemented5(LONG) = 0;
    // Always E_NOTIMPL: the password is not handed out.
    virtual HRESULT get_Password(BSTR* password) = 0;
    virtual HRESULT NotImplemented7(LONG) = 0;
    virtual HRESULT get_Authority(BSTR* authority) = 0;
    virtual HRESULT NotImplemented9(LONG) = 0;
    virtual HRESULT NotImplemented10(LONG) = 0;
    virtual HRESULT get_MetaDatabase(IMetaDatabaseX** metaDatabase) = 0;
    virtual HRESULT NotImplemented12(LONG, LONG, LONG) = 0;
    virtual HRESULT NotImplemented13(LONG, LONG) = 0;
    virtual HRESULT StringToID(BSTR text, LONG unused, LONG* id) = 0;
    virtual HRESULT IDToString(LONG id, BSTR* text) = 0;
    virtual HRESULT get_LoggedIn(LONG* loggedIn) = 0;
    virtual HRESULT NotImplemented17() = 0;
    virtual HRESULT NotImplemented18() = 0;
    virtual HRESULT NotImplemented19() = 0;
    virtual HRESULT NotImplemented20(LONG) = 0;

protected:
    ~ILOBAppX() = default;
};
