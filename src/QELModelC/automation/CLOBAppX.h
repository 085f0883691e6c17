#pragma once
// The automation face of the model application: the login particulars, the
// logged-in state, the mapping between texts and the server's string ids,
// and the meta-database object. One static instance per loaded library,
// whose reference counting does nothing; it produces no error information.
#include "ComModule.h"
#include "ILOBAppX.h"
#include "QELModelCTypeLib.h"

class CMetaDatabaseX;

class CLOBAppX : public QELDispatch<ILOBAppX> {
public:
    static CLOBAppX& Instance();

    CLOBAppX();
    ~CLOBAppX();
    CLOBAppX(const CLOBAppX&) = delete;
    CLOBAppX& operator=(const CLOBAppX&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    // Both answer 0 and change nothing.
    ULONG AddRef() override { return 0; }
    ULONG Release() override { return 0; }

    HRESULT get_Server(BSTR* server) override;
    HRESULT get_Username(BSTR* user) override;
    HRESULT get_Password(BSTR* password) override;
    HRESULT get_Authority(BSTR* authority) override;
    HRESULT get_MetaDatabase(IMetaDatabaseX** metaDatabase) override;
    // The id of a text (the model's cache first, then the server); all bits
    // set for a text the server does not know.
    HRESULT StringToID(BSTR text, LONG unused, LONG* id) override;
    // The text of an id; `text` untouched when none is known.
    HRESULT IDToString(LONG id, BSTR* text) override;
    HRESULT get_LoggedIn(LONG* loggedIn) override;

    HRESULT NotImplemented1(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented3(LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented5(LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented7(LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented9(LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented10(LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented12(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented13(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented17() override { return E_NOTIMPL; }
    HRESULT NotImplemented18() override { return E_NOTIMPL; }
    HRESULT NotImplemented19() override { return E_NOTIMPL; }
    HRESULT NotImplemented20(LONG) override { return E_NOTIMPL; }

private:
    CMetaDatabaseX* m_metaDatabase;
};
