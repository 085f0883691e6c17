/*
 * Holds one name, client word and value, and answers automation calls with copies, so no caller
 * shares storage with the object. The constructor and put_Value both fill the value through store,
 * which records a failed copy in the value itself instead of reporting it.
 */
#include "CNamedValueX.h"

namespace {
ComBSTR upToZero(BSTR text) { return text ? ComBSTR(static_cast<LPCOLESTR>(text)) : ComBSTR(); }
}  // namespace

CNamedValueX::CNamedValueX(BSTR name, const VARIANT* value) : m_lock(QELModelCModule()), m_name(upToZero(name))
{
    store(value);
}

void CNamedValueX::store(const VARIANT* value)
{
    // A null pointer counts as a failed copy: the value then reads as VT_ERROR with E_POINTER.
    HRESULT hr = value ? VariantCopy(&m_value, value) : E_POINTER;
    if (FAILED(hr)) {
        m_value.clear();
        m_value.vt = VT_ERROR;
        m_value.scode = hr;
    }
}

HRESULT CNamedValueX::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<INamedValueX, IDispatch>(this, riid, object);
}

ULONG CNamedValueX::AddRef() { return ++m_refs; }

ULONG CNamedValueX::Release()
{
    // The result is kept in a local because the counter goes away with the object.
    ULONG n = --m_refs;
    if (n == 0)
        delete this;
    return n;
}

HRESULT CNamedValueX::get_Name(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = m_name.get() ? m_name.copy() : SysAllocString(u"");
    return S_OK;
}

HRESULT CNamedValueX::put_Name(BSTR name)
{
    m_name = upToZero(name);
    return S_OK;
}

HRESULT CNamedValueX::get_UserWord(LONG* word)
{
    if (!word)
        return E_POINTER;
    *word = m_userWord;
    return S_OK;
}

HRESULT CNamedValueX::put_UserWord(LONG word)
{
    m_userWord = word;
    return S_OK;
}

HRESULT CNamedValueX::get_Value(VARIANT* value)
{
    if (value)
        VariantCopy(value, &m_value);
    return S_OK;
}

HRESULT CNamedValueX::put_Value(VARIANT value)
{
    // The old value is released first, so nothing of it remains if the copy fails.
    m_value.clear();
    store(&value);
    return S_OK;
}
