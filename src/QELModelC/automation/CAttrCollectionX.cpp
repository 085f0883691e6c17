/*
 * Files one model object's attribute objects by id and hands them out by id, name or default
 * property. Add asks the object itself for its id and stores a counted VARIANT. itemOf turns the
 * client's key into an id, tries the buckets and then asks the owner, whose fetch files its result
 * here through Add. Count changes go to OwnerHold, so that cache and owner do not keep each other
 * alive.
 */
#include "CAttrCollectionX.h"

#include "CLOBAppX.h"
#include "CLOBAttrX.h"
#include "CLOBObjX.h"
#include "ComPtr.h"
#include "ComVariant.h"

// The owner takes the first reference, its own.
CAttrCollectionX::CAttrCollectionX(CLOBObjX* owner) : m_hold(static_cast<ILOBObjX*>(owner)), m_owner(owner)
{
    m_hold.SetOwnersOwn(true);
}

void CAttrCollectionX::RefsChanged(ULONG refs) { m_hold.Follow(refs); }

CAttrCollectionX::~CAttrCollectionX()
{
    for (auto& bucket : m_buckets)
        for (auto& [id, entry] : bucket)
            drop(entry);
}

// A CLOBAttrX carries the cache's mark, so its reference goes back through ReleaseFromCache, which
// clears the mark first; other objects get a plain Release.
void CAttrCollectionX::drop(VARIANT& entry)
{
    if (auto* attr = dynamic_cast<CLOBAttrX*>(entry.pdispVal))
        attr->ReleaseFromCache();
    else if (entry.pdispVal)
        entry.pdispVal->Release();
    VariantInit(&entry);
}

uint32_t CAttrCollectionX::idOf(IDispatch* object)
{
    ComPtr<ILOBAttrX> attr;
    // Stays -1 for an object that answers no ILOBAttrX. As uint32_t that is 0xFFFFFFFF, so such
    // objects share one id and land in bucket 63.
    LONG id = -1;
    if (object && SUCCEEDED(object->QueryInterface(ILOBAttrX::iid, attr.putVoid())) && attr)
        attr->get_ID(&id);
    return static_cast<uint32_t>(id);
}

void CAttrCollectionX::Add(IDispatch* object)
{
    if (!object)
        return;
    const uint32_t id = idOf(object);
    auto& bucket = m_buckets[id % kBuckets];
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if (it->first == id) {
            // The entry leaves the bucket before its reference is given back, so code run by that
            // release cannot find it filed.
            VARIANT gone = it->second;
            bucket.erase(it);
            drop(gone);
            break;
        }
    VARIANT entry = DispatchVariant(object);
    auto* attr = dynamic_cast<CLOBAttrX*>(object);
    // Marked before the AddRef below, so the attribute already knows that the coming reference is
    // not a client's.
    if (attr)
        attr->SetCacheHeld(true);
    object->AddRef();
    bucket.emplace_back(id, entry);
}

// The pointer leads into the bucket's vector, so a later Add to that bucket can invalidate it.
VARIANT* CAttrCollectionX::Find(uint32_t id)
{
    for (auto& [key, entry] : m_buckets[id % kBuckets])
        if (key == id)
            return &entry;
    return nullptr;
}

size_t CAttrCollectionX::size() const
{
    size_t n = 0;
    for (const auto& bucket : m_buckets)
        n += bucket.size();
    return n;
}

HRESULT CAttrCollectionX::get_Count(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(size());
    return S_OK;
}

HRESULT CAttrCollectionX::get_Item(VARIANT index, VARIANT* item)
{
    return itemOf(index, item, 0);
}

HRESULT CAttrCollectionX::itemOf(const VARIANT& index, VARIANT* item, int depth)
{
    const VARIANT& key = (index.vt & VT_BYREF) && index.vt == (VT_BYREF | VT_VARIANT) && index.pvarVal
                             ? *index.pvarVal
                             : index;
    const VARTYPE vt = key.vt & ~VT_BYREF;
    const bool ref = key.vt & VT_BYREF;
    LONG id = 0;
    switch (vt) {
    case VT_I4: id = ref ? *key.plVal : key.lVal; break;
    case VT_BSTR: {
        // An unknown name still succeeds, with id -1; the miss then shows in the owner's
        // get_Attribute.
        HRESULT hr = CLOBAppX::Instance().StringToID(ref ? *key.pbstrVal : key.bstrVal, 0, &id);
        if (FAILED(hr))
            return hr;
        break;
    }
    case VT_DISPATCH: {
        ComVariant value;
        IDispatch* object = ref ? *key.ppdispVal : key.pdispVal;
        if (!object || depth >= kMaxDefaultPropertyDepth)
            return E_INVALIDARG;
        // An object key is replaced by its default property and tried again one level deeper; the
        // depth limit ends chains that lead back to themselves.
        HRESULT hr = GetDefaultProperty(object, &value);
        if (FAILED(hr))
            return hr;
        return itemOf(value, item, depth + 1);
    }
    default: return E_INVALIDARG;
    }
    if (VARIANT* entry = Find(static_cast<uint32_t>(id))) {
        if (!item)
            return E_POINTER;
        VariantClear(item);
        return VariantCopy(item, entry);
    }
    return m_owner->get_Attribute(ComVariant::Long(id), item);
}

HRESULT CAttrCollectionX::get__NewEnum(IUnknown** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    std::vector<VARIANT> items;
    for (const auto& bucket : m_buckets)
        for (const auto& [id, entry] : bucket) {
            VARIANT copy;
            VariantInit(&copy);
            VariantCopy(&copy, &entry);
            items.push_back(copy);
        }
    return NewEnumTakingOver(std::move(items), enumerator);
}

bool CAttrCollectionX::Equal(IDispatch* a, IDispatch* b) { return idOf(a) == idOf(b); }

// The ids compare unsigned, so an object without one sorts last.
bool CAttrCollectionX::Less(IDispatch* a, IDispatch* b) { return idOf(a) < idOf(b); }
