/*
 * Answers clients' questions about the one model application: login data, string ids and the meta
 * database. Calls that need the application look it up anew and give a neutral answer when there
 * is none: empty text, id -1 or not logged in. The static instance holds one reference on its
 * meta-database object until it is destroyed.
 */
#include "CLOBAppX.h"

#include "AutomationApp.h"
#include "Bstr.h"
#include "CMetaDatabaseX.h"

namespace {
// Made when the library is loaded, before any client can call it.
CLOBAppX s_instance;

// The member pointer picks the getter to run, so the text properties share one null check and one
// conversion.
HRESULT textOut(BSTR* out, const QELString& (QELLOBApp::*get)() const)
{
    if (!out)
        return E_POINTER;
    QELLOBApp* app = AutomationApp();
    *out = AnsiToBstr(std::string_view(app ? (app->*get)() : QELString()));
    return S_OK;
}
}  // namespace

CLOBAppX& CLOBAppX::Instance() { return s_instance; }

CLOBAppX::CLOBAppX() : m_metaDatabase(new CMetaDatabaseX(this)) { m_metaDatabase->AddRef(); }

CLOBAppX::~CLOBAppX()
{
    // The object was given this instance as its parent and a client may still hold it, so
    // DetachParent comes before the instance's own reference goes.
    m_metaDatabase->DetachParent();
    m_metaDatabase->Release();
}

HRESULT CLOBAppX::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<ILOBAppX, IDispatch>(this, riid, object);
}

HRESULT CLOBAppX::get_Server(BSTR* server) { return textOut(server, &QELLOBApp::GetServer); }
HRESULT CLOBAppX::get_Username(BSTR* user) { return textOut(user, &QELLOBApp::GetUsername); }
HRESULT CLOBAppX::get_Password(BSTR*) { return E_NOTIMPL; }
HRESULT CLOBAppX::get_Authority(BSTR* authority) { return textOut(authority, &QELLOBApp::GetAuthorityName); }

HRESULT CLOBAppX::get_MetaDatabase(IMetaDatabaseX** metaDatabase)
{
    if (!metaDatabase)
        return E_POINTER;
    m_metaDatabase->AddRef();
    *metaDatabase = m_metaDatabase;
    return S_OK;
}

HRESULT CLOBAppX::StringToID(BSTR text, LONG, LONG* id)
{
    if (!id)
        return E_INVALIDARG;
    // A missing application and an unknown text both give S_OK with id -1, so callers must test
    // the id and not the result.
    QELLOBApp* app = AutomationApp();
    const std::string narrow = BstrToAnsi(text);
    *id = static_cast<LONG>(app ? app->stringToId(narrow.c_str()) : 0xFFFFFFFFu);
    return S_OK;
}

HRESULT CLOBAppX::IDToString(LONG id, BSTR* text)
{
    if (!text)
        return E_INVALIDARG;
    QELLOBApp* app = AutomationApp();
    if (const char* known = app ? app->idToString(static_cast<uint32_t>(id)) : nullptr)
        *text = AnsiToBstr(known);
    return S_OK;
}

HRESULT CLOBAppX::get_LoggedIn(LONG* loggedIn)
{
    if (!loggedIn)
        return E_POINTER;
    QELLOBApp* app = AutomationApp();
    *loggedIn = app && app->LoggedIn() ? 1 : 0;
    return S_OK;
}
