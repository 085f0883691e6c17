/*
 * Holds the error object's setters and getters and the per-thread slot through which a failing
 * call passes such an object to its caller. CreateErrorInfo makes an empty object, the setters
 * fill it, SetErrorInfo stores it in t_errorInfo, and GetErrorInfo empties that slot again. Set
 * and get must therefore run on the same thread.
 */
#include "ErrorInfo.h"

#include <new>

#include "ComPtr.h"

namespace {
// One slot per thread, so failures on different threads do not overwrite each other's information.
thread_local ComPtr<IErrorInfo> t_errorInfo;

// Gives the three text getters a common null check and copying step.
HRESULT out(const ComBSTR& text, BSTR* to)
{
    if (!to)
        return E_POINTER;
    *to = text.copy();
    return S_OK;
}
}  // namespace

HRESULT ErrorInfo::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<ICreateErrorInfo, IErrorInfo>(this, riid, object);
}

ULONG ErrorInfo::AddRef() { return ++m_refs; }

ULONG ErrorInfo::Release()
{
    // The new count is kept in a local because m_refs no longer exists once the object has deleted
    // itself.
    ULONG n = --m_refs;
    if (n == 0)
        delete this;
    return n;
}

HRESULT ErrorInfo::SetGUID(REFGUID guid)
{
    m_guid = guid;
    return S_OK;
}

HRESULT ErrorInfo::SetSource(LPCOLESTR source)
{
    m_source = ComBSTR(source);
    return S_OK;
}

HRESULT ErrorInfo::SetDescription(LPCOLESTR description)
{
    m_description = ComBSTR(description);
    return S_OK;
}

HRESULT ErrorInfo::SetHelpFile(LPCOLESTR helpFile)
{
    m_helpFile = ComBSTR(helpFile);
    return S_OK;
}

HRESULT ErrorInfo::SetHelpContext(DWORD helpContext)
{
    m_helpContext = helpContext;
    return S_OK;
}

HRESULT ErrorInfo::GetGUID(GUID* guid)
{
    if (!guid)
        return E_POINTER;
    *guid = m_guid;
    return S_OK;
}

HRESULT ErrorInfo::GetSource(BSTR* source) { return out(m_source, source); }
HRESULT ErrorInfo::GetDescription(BSTR* description) { return out(m_description, description); }
HRESULT ErrorInfo::GetHelpFile(BSTR* helpFile) { return out(m_helpFile, helpFile); }

HRESULT ErrorInfo::GetHelpContext(DWORD* helpContext)
{
    if (!helpContext)
        return E_POINTER;
    *helpContext = m_helpContext;
    return S_OK;
}

HRESULT CreateErrorInfo(ICreateErrorInfo** info)
{
    if (!info)
        return E_POINTER;
    auto* made = new (std::nothrow) ErrorInfo;
    if (!made) {
        *info = nullptr;
        return E_OUTOFMEMORY;
    }
    // The object starts with a count of 0; this query takes the caller's reference, so no extra
    // AddRef or Release is needed.
    return made->QueryInterface(ICreateErrorInfo::iid, reinterpret_cast<void**>(info));
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info)
{
    if (reserved != 0)
        return E_INVALIDARG;
    t_errorInfo = info;
    return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    // The output was nulled first, so a refused call leaves no stale pointer behind.
    if (reserved != 0)
        return E_INVALIDARG;
    // Also the answer to a second call in a row, because the first one detached the object from
    // the slot.
    if (!t_errorInfo)
        return S_FALSE;
    *info = t_errorInfo.detach();
    return S_OK;
}
