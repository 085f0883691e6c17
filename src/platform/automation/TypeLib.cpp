/*
 * Serves a type library description through ITypeLib. The constructor turns the described
 * interfaces and classes into one vector of TypeInfo objects, and the lookups by position or by
 * GUID search that vector and count a reference for the caller. Names and help texts are read from
 * the description at each call.
 */
#include "TypeLib.h"

#include "Bstr.h"

namespace {
void textOut(BSTR* to, const std::string& text)
{
    // A null target means that the caller does not want this text.
    if (to)
        *to = AnsiToBstr(text);
}
}  // namespace

TypeLib::TypeLib(std::unique_ptr<TypeLibrary> description) : m_description(std::move(description))
{
    // One index runs through both loops and equals the position in m_infos: with two interfaces
    // and one class, the class gets index 2.
    UINT index = 0;
    for (const InterfaceDescription& i : m_description->interfaces())
        m_infos.push_back(std::make_unique<TypeInfo>(*this, index++, i));
    for (const CoClassDescription& c : m_description->coclasses())
        m_infos.push_back(std::make_unique<TypeInfo>(*this, index++, c));
}

TypeLib::~TypeLib() = default;

HRESULT TypeLib::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<ITypeLib>(this, riid, object);
}

ULONG TypeLib::AddRef() { return ++m_refs; }

ULONG TypeLib::Release() { return --m_refs; }

UINT TypeLib::GetTypeInfoCount() { return static_cast<UINT>(m_infos.size()); }

HRESULT TypeLib::GetTypeInfo(UINT index, ITypeInfo** info)
{
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    if (index >= m_infos.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *info = m_infos[index].get();
    (*info)->AddRef();
    return S_OK;
}

HRESULT TypeLib::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info)
{
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    // Interfaces stand before classes, so the first match wins in that order.
    for (auto& ti : m_infos) {
        GUID g{};
        ti->GetGuid(&g);
        if (g == guid) {
            *info = ti.get();
            ti->AddRef();
            return S_OK;
        }
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeLib::GetLibAttr(TLIBATTR* attr)
{
    if (!attr)
        return E_INVALIDARG;
    *attr = TLIBATTR{m_description->libid(), 0, m_description->major(), m_description->minor()};
    return S_OK;
}

HRESULT TypeLib::GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile)
{
    if (helpContext)
        *helpContext = 0;
    if (helpFile)
        *helpFile = nullptr;
    // Index -1 asks about the library itself, other values about one of its types.
    if (index == -1) {
        textOut(name, m_description->name());
        textOut(docString, m_description->helpString());
        return S_OK;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_infos.size())
        return TYPE_E_ELEMENTNOTFOUND;
    if (docString)
        *docString = nullptr;
    // The other outputs were set above, so only the name is requested from the type.
    return m_infos[index]->GetDocumentation(MEMBERID_NIL, name, nullptr, nullptr, nullptr);
}
