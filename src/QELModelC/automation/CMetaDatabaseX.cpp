/*
 * Serves a fixed set of metadata tables as an automation collection, reached by zero-based
 * position, by name or by enumeration. Two parallel arrays drive it: one holds the names, the
 * other the functions that create the tables. A name is first turned into its position, and the
 * numeric path then creates the table. Tables aren't cached, so each successful fetch makes a new
 * one with this collection as its owner. With a parent, the collection also passes on interface
 * requests it can't answer and isn't deleted by its own count.
 */
#include "CMetaDatabaseX.h"

#include <cstring>
#include <new>

#include "AttrTypeTableX.h"
#include "CLOBAppX.h"
#include "CoTaskMemString.h"
#include "ComVariant.h"
#include "CvtAutomation.h"
#include "EnumValueTableX.h"
#include "EnumerationTableX.h"
#include "IsAChainTableX.h"
#include "IsATableX.h"
#include "LinkTypeTableX.h"
#include "MethodParamRangeTableX.h"
#include "MethodParamTableX.h"
#include "MethodParamTypeTableX.h"
#include "MethodTableX.h"
#include "ObjAttrRangeTableX.h"
#include "ObjAttrTableX.h"
#include "ObjClassTableX.h"
#include "ObjLinkTableX.h"
#include "ObjMethodTableX.h"
#include "ObjStaticRangeTableX.h"
#include "ObjStaticTableX.h"

// The order must match kMakers, since a position found here selects the maker there. A table added
// to one array has to be added at the same place in the other, and kTables adjusted.
const char* const CMetaDatabaseX::kTableNames[kTables] = {
    "AttrTypeTableX",    "LinkTypeTableX",     "MethodTableX",           "MethodParamTableX",
    "MethodParamTypeTableX", "ObjAttrTableX",  "ObjClassTableX",         "ObjLinkTableX",
    "ObjMethodTableX",   "ObjStaticTableX",    "EnumerationTableX",      "EnumValueTableX",
    "MethodParamRangeTableX", "ObjAttrRangeTableX", "ObjStaticRangeTableX", "IsATableX",
    "IsAChainTableX"};

namespace {
template <class T> IDispatch* make(IUnknown* owner)
{
    auto* t = new (std::nothrow) T(owner);
    return t ? t->GetDispatch() : nullptr;
}
using Maker = IDispatch* (*)(IUnknown*);
const Maker kMakers[CMetaDatabaseX::kTables] = {
    &make<AttrTypeTableX>,    &make<LinkTypeTableX>,     &make<MethodTableX>,      &make<MethodParamTableX>,
    &make<MethodParamTypeTableX>, &make<ObjAttrTableX>,  &make<ObjClassTableX>,    &make<ObjLinkTableX>,
    &make<ObjMethodTableX>,   &make<ObjStaticTableX>,    &make<EnumerationTableX>, &make<EnumValueTableX>,
    &make<MethodParamRangeTableX>, &make<ObjAttrRangeTableX>, &make<ObjStaticRangeTableX>, &make<IsATableX>,
    &make<IsAChainTableX>};
}  // namespace

CMetaDatabaseX::CMetaDatabaseX(CLOBAppX* parent) : m_lock(QELModelCModule()), m_parent(parent) {}

HRESULT CMetaDatabaseX::QueryInterface(REFIID riid, void** object)
{
    HRESULT hr = QueryInterfaceOf<IMetaDatabaseX, IDispatch>(this, riid, object);
    // Interfaces this object lacks are asked of the parent, so a pointer obtained here may belong
    // to the application object.
    if (hr == E_NOINTERFACE && m_parent)
        return m_parent->QueryInterface(riid, object);
    return hr;
}

ULONG CMetaDatabaseX::AddRef() { return ++m_refs; }

ULONG CMetaDatabaseX::Release()
{
    ULONG n = --m_refs;
    // With a parent, a count of zero doesn't destroy the object; only one without a parent deletes
    // itself.
    if (n == 0 && !m_parent)
        delete this;
    return n;
}

HRESULT CMetaDatabaseX::get_Count(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = kTables;
    return S_OK;
}

IDispatch* CMetaDatabaseX::makeTable(LONG position)
{
    return position >= 0 && position < kTables ? kMakers[position](static_cast<IMetaDatabaseX*>(this)) : nullptr;
}

HRESULT CMetaDatabaseX::get_Item(VARIANT index, VARIANT* item)
{
    // Nowhere to put a table: none is made.
    if (!item)
        return E_POINTER;
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is
    // beyond the table count, and the index is then tried as a name.
    const auto position = static_cast<ULONG>(CvtVariantToIndex(&index));
    if (position < static_cast<ULONG>(kTables)) {
        IDispatch* table = makeTable(static_cast<LONG>(position));
        if (!table)
            return S_FALSE;
        // The old contents of item are released only once a table exists, so a failed creation
        // leaves item as it was.
        VariantClear(item);
        item->vt = VT_DISPATCH;
        item->pdispVal = table;
        table->AddRef();
        return S_OK;
    }
    const VARIANT& name = index.vt == (VT_BYREF | VT_VARIANT) && index.pvarVal ? *index.pvarVal : index;
    if ((name.vt & ~VT_BYREF) != VT_BSTR)
        return E_INVALIDARG;
    BSTR text = (name.vt & VT_BYREF) ? (name.pbstrVal ? *name.pbstrVal : nullptr) : name.bstrVal;
    CoTaskMemString ansi(CvtBSTRToAnsi(text));
    if (!ansi)
        return S_FALSE;
    // The comparison is exact, including case. A hit calls back with a number within range, so the
    // recursion goes one level deep.
    for (LONG i = 0; i < kTables; ++i)
        if (std::strcmp(ansi, kTableNames[i]) == 0)
            return get_Item(ComVariant::Long(i), item);
    return S_FALSE;
}

HRESULT CMetaDatabaseX::get__NewEnum(IUnknown** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    std::vector<VARIANT> tables(kTables);
    for (LONG i = 0; i < kTables; ++i) {
        // get_Item clears its target before filling it, so each element must be a valid VARIANT
        // first. A table that can't be made leaves an empty element in the enumeration.
        VariantInit(&tables[i]);
        get_Item(ComVariant::Long(i), &tables[i]);
    }
    // The enumerator takes over the table references held in the vector, so they aren't released
    // here.
    return NewEnumTakingOver(std::move(tables), enumerator);
}

HRESULT CMetaDatabaseX::get_Application(ILOBAppX** application)
{
    if (!application)
        return E_POINTER;
    *application = m_parent;
    return S_OK;
}
