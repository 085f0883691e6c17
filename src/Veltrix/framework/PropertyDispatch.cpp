/*
 * Answers automation calls from a table of named properties. A client turns a name into an id with
 * GetIDsOfNames and passes that id to Invoke, which finds the same table row and runs its put, get
 * or call handler. The object is counted and deletes itself at the last Release.
 */
#include "PropertyDispatch.h"

#include <strings.h>

#include "Bstr.h"

HRESULT PropertyDispatch::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<IDispatch>(this, riid, object);
}

ULONG PropertyDispatch::Release()
{
    // The count is kept in a local because m_refs is gone after the delete.
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT PropertyDispatch::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT PropertyDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT PropertyDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids || count == 0) return E_POINTER;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const std::string name = WideToAnsi(names[0]);
    for (const Property& p : m_properties)
        if (strcasecmp(p.name.c_str(), name.c_str()) == 0) {
            ids[0] = p.id;
            // Further names would be argument names, which are not supported: with two names and a
            // known first, ids[0] is set, ids[1] stays DISPID_UNKNOWN and the result is
            // DISP_E_UNKNOWNNAME.
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    return DISP_E_UNKNOWNNAME;
}

HRESULT PropertyDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO*, UINT*)
{
    for (const Property& p : m_properties) {
        if (p.id != id) continue;
        // Callers may combine DISPATCH_METHOD with DISPATCH_PROPERTYGET, so a row without a call
        // handler goes on to the property branches.
        if ((flags & DISPATCH_METHOD) && p.call) return p.call();
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (!params || params->cArgs != 1 || !p.put) return DISP_E_BADPARAMCOUNT;
            return p.put(params->rgvarg[0]);
        }
        if (flags & DISPATCH_PROPERTYGET) {
            if (!result || !p.get) return DISP_E_MEMBERNOTFOUND;
            return p.get(result);
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT PropertyDispatch::TextResult(VARIANT* result, const std::string& text)
{
    // VariantInit frees nothing, so the variant passed in must not own a value.
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = AnsiToBstr(text.c_str());
    return S_OK;
}
