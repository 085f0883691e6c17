/*
 * Answers questions about one interface or one class from a description that it points to, and
 * makes late-bound calls through the description's member bindings. A client turns names into ids
 * with GetIDsOfNames and passes them to Invoke, which sorts the arguments into declaration order,
 * fills in defaults and runs the member's invoker. Objects built on a class have no members and
 * offer the list of implemented interfaces instead. Reference counting is handed to the owning
 * library, so holding a type information object keeps the whole library alive.
 */
#include "TypeInfo.h"

#include <cctype>
#include <climits>
#include <vector>

#include "Bstr.h"
#include "ComPtr.h"
#include "IErrorInfo.h"
#include "TypeLib.h"

namespace {

// Only ASCII letters are folded; other characters must match exactly. The limit also keeps wide
// values away from tolower, which is defined only for unsigned char values and EOF.
bool sameName(std::u16string_view a, const std::string& b)
{
    std::u16string w = AnsiToWide(b);
    if (a.size() != w.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = w[i];
        if (x < 128)
            x = static_cast<char16_t>(std::tolower(static_cast<int>(x)));
        if (y < 128)
            y = static_cast<char16_t>(std::tolower(static_cast<int>(y)));
        if (x != y)
            return false;
    }
    return true;
}

// An argument is missing when no slot was filled, or when the caller passed the automation marker
// for an omitted argument, a VT_ERROR holding DISP_E_PARAMNOTFOUND.
bool missing(const VARIANT* v) { return !v || (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND); }

// The failure explained in an EXCEPINFO, with the thread's error
// information when the object says its interface gives some.
void explain(void* instance, const IID& iid, HRESULT hr, EXCEPINFO* info)
{
    *info = EXCEPINFO{};
    // Set before the early returns, so the code is reported even when the object offers no further
    // error information.
    info->scode = hr;
    // The void pointer must be the described interface itself, whose table begins with IUnknown's
    // methods; a pointer to the implementing class need not be the same address.
    auto* unknown = static_cast<IUnknown*>(instance);
    ComPtr<ISupportErrorInfo> support;
    if (FAILED(unknown->QueryInterface(ISupportErrorInfo::iid, support.putVoid())) || !support ||
        support->InterfaceSupportsErrorInfo(iid) != S_OK)
        return;
    ComPtr<IErrorInfo> error;
    if (GetErrorInfo(0, error.put()) != S_OK || !error)
        return;
    error->GetDescription(&info->bstrDescription);
    error->GetSource(&info->bstrSource);
    error->GetHelpFile(&info->bstrHelpFile);
    error->GetHelpContext(&info->dwHelpContext);
}

}  // namespace

// The description is kept by address, so it must stay in place for as long as this object is used.
TypeInfo::TypeInfo(TypeLib& lib, UINT index, const InterfaceDescription& itf) : m_lib(lib), m_index(index), m_interface(&itf) {}

TypeInfo::TypeInfo(TypeLib& lib, UINT index, const CoClassDescription& coclass)
    : m_lib(lib), m_index(index), m_coclass(&coclass)
{
}

HRESULT TypeInfo::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<ITypeInfo>(this, riid, object);
}

ULONG TypeInfo::AddRef() { return m_lib.AddRef(); }

ULONG TypeInfo::Release() { return m_lib.Release(); }

HRESULT TypeInfo::GetTypeKind(TYPEKIND* kind)
{
    if (!kind)
        return E_INVALIDARG;
    *kind = m_coclass ? TKIND_COCLASS : m_interface->kind();
    return S_OK;
}

HRESULT TypeInfo::GetGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    *guid = m_coclass ? m_coclass->clsid() : m_interface->iid();
    return S_OK;
}

HRESULT TypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids)
{
    if (!names || !ids)
        return E_INVALIDARG;
    // Every id is preset, so names that are not resolved already carry the right answer on each
    // later return.
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    if (count == 0)
        return S_OK;
    if (!m_interface || !names[0])
        return DISP_E_UNKNOWNNAME;
    const std::u16string_view first(names[0], WideStrLength(names[0]));
    const MemberDescription* member = nullptr;
    // The first member of that name wins, and only its parameters are searched below. For a
    // property with both a getter and a setter, that is whichever was added first.
    for (const MemberDescription& m : m_interface->members())
        if (sameName(first, m.name)) {
            member = &m;
            break;
        }
    if (!member)
        return DISP_E_UNKNOWNNAME;
    ids[0] = member->id;
    HRESULT hr = S_OK;
    // Parameter ids are positions. For a method Send with id 2 and parameters Data and Size, the
    // names "send" and "size" give the ids 2 and 1. One unknown name fails the call, but the rest
    // are still resolved.
    for (UINT i = 1; i < count; ++i) {
        const std::u16string_view name(names[i] ? names[i] : u"", WideStrLength(names[i]));
        for (size_t k = 0; k < member->params.size(); ++k)
            if (sameName(name, member->params[k]))
                ids[i] = static_cast<MEMBERID>(k);
        if (ids[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT TypeInfo::Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excepInfo, UINT* argErr)
{
    if (!instance)
        return E_INVALIDARG;
    if (!m_interface)
        return E_NOTIMPL;
    // Null params stands for a call without arguments, so the code below need not test for it.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params)
        params = &none;
    if (params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
        (params->cNamedArgs && !params->rgdispidNamedArgs))
        return E_INVALIDARG;

    const MemberDescription* m = nullptr;
    // Both kinds of assignment look for a member registered as DISPATCH_PROPERTYPUT. When a caller
    // sets both the method and the get flag, the method is preferred.
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (put) {
        m = m_interface->find(id, DISPATCH_PROPERTYPUT);
    } else {
        if (flags & DISPATCH_METHOD)
            m = m_interface->find(id, DISPATCH_METHOD);
        if (!m && (flags & DISPATCH_PROPERTYGET))
            m = m_interface->find(id, DISPATCH_PROPERTYGET);
    }
    if (!m || !m->invoke)
        return DISP_E_MEMBERNOTFOUND;

    const size_t n = m->inCount;
    // slots holds the arguments in declaration order; where remembers each one's index in rgvarg,
    // so that argErr can be given in the caller's numbering.
    std::vector<const VARIANT*> slots(n, nullptr);
    std::vector<UINT> where(n, 0);
    const UINT cArgs = params->cArgs;
    const UINT named = params->cNamedArgs;
    const UINT positional = cArgs - named;
    if (put) {
        // The value is the one argument named DISPID_PROPERTYPUT.
        if (n == 0 || named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
        // A setter takes the new value as its last parameter, after any index arguments; the
        // caller puts it first in rgvarg.
        slots[n - 1] = &params->rgvarg[0];
        where[n - 1] = 0;
    }
    // The value's slot is already taken, so positional arguments of a setter may fill only the
    // slots before it.
    const size_t room = put ? n - 1 : n;
    if (positional > room)
        return DISP_E_BADPARAMCOUNT;
    // rgvarg holds the named arguments first and then the positional ones in reverse. With two
    // positional arguments and no named ones, slot 0 takes rgvarg[1] and slot 1 takes rgvarg[0].
    for (UINT i = 0; i < positional; ++i) {
        slots[i] = &params->rgvarg[cArgs - 1 - i];
        where[i] = cArgs - 1 - i;
    }
    if (!put)
        for (UINT j = 0; j < named; ++j) {
            // A named argument's id is its parameter's position. One that is out of range, or
            // whose slot is already filled, is refused.
            const DISPID p = params->rgdispidNamedArgs[j];
            if (p < 0 || static_cast<size_t>(p) >= n || slots[p])
                return DISP_E_PARAMNOTFOUND;
            slots[p] = &params->rgvarg[j];
            where[p] = j;
        }
    for (size_t k = 0; k < n; ++k)
        if (missing(slots[k])) {
            // An omitted argument is accepted only where the description has a default; the
            // invoker then reads that stored value directly.
            if (!m->defaults[k])
                return named ? DISP_E_PARAMNOTOPTIONAL : DISP_E_BADPARAMCOUNT;
            slots[k] = &*m->defaults[k];
        }

    // UINT_MAX means that no argument was at fault; any other value the invoker stores here is a
    // slot number.
    UINT bad = UINT_MAX;
    HRESULT hr = m->invoke(instance, slots.data(), result, &bad);
    // A bad argument is the caller's mistake, so its code is returned as it is and not wrapped as
    // an exception of the member.
    if (bad != UINT_MAX) {
        if (argErr)
            *argErr = where[bad];
        return hr;
    }
    if (FAILED(hr) && excepInfo) {
        explain(instance, m_interface->iid(), hr, excepInfo);
        return DISP_E_EXCEPTION;
    }
    return hr;
}

HRESULT TypeInfo::GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile)
{
    if (docString)
        *docString = nullptr;
    if (helpContext)
        *helpContext = 0;
    if (helpFile)
        *helpFile = nullptr;
    // The type's own name can be asked for on interfaces and classes alike; any other id needs an
    // interface with such a member.
    if (id == MEMBERID_NIL) {
        if (name)
            *name = AnsiToBstr(m_coclass ? m_coclass->name() : m_interface->name());
        return S_OK;
    }
    if (m_interface)
        for (const MemberDescription& m : m_interface->members())
            if (m.id == id) {
                if (name)
                    *name = AnsiToBstr(m.name);
                return S_OK;
            }
    return TYPE_E_ELEMENTNOTFOUND;
}

// Uses the first member with that id. Names beyond max are left out without an error, so max 0
// gives S_OK and a count of 0.
HRESULT TypeInfo::GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count)
{
    if (!names || !count)
        return E_INVALIDARG;
    *count = 0;
    if (m_interface)
        for (const MemberDescription& m : m_interface->members())
            if (m.id == id) {
                if (max > 0)
                    names[(*count)++] = AnsiToBstr(m.name);
                for (size_t k = 0; k < m.params.size() && *count < max; ++k)
                    names[(*count)++] = AnsiToBstr(m.params[k]);
                return S_OK;
            }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetImplTypeCount(UINT* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = m_coclass ? static_cast<UINT>(m_coclass->interfaces().size()) : 0;
    return S_OK;
}

HRESULT TypeInfo::GetImplTypeInfo(UINT index, ITypeInfo** info, INT* flags)
{
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    if (!m_coclass || index >= m_coclass->interfaces().size())
        return TYPE_E_ELEMENTNOTFOUND;
    const auto& impl = m_coclass->interfaces()[index];
    if (flags)
        *flags = impl.flags;
    // The class stores only IIDs, so the interface must be described in the same library for this
    // to succeed. flags is already written even if the lookup fails.
    return m_lib.GetTypeInfoOfGuid(impl.iid, info);
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** lib, UINT* index)
{
    if (!lib)
        return E_INVALIDARG;
    *lib = &m_lib;
    // The caller receives its own reference and must release it.
    m_lib.AddRef();
    if (index)
        *index = m_index;
    return S_OK;
}
