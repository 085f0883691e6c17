/*
 * Implements the collection-like behaviour that row objects share, on top of a cell collection
 * that each row owns. Calls for the count and the enumerator go straight to that collection, while
 * column names, the parent and unknown interfaces are resolved through the owner table, if one is
 * still attached.
 */
#include "RowXBase.h"

#include "CTableXImpl.h"
#include "CvtAutomation.h"
#include "QELModelCTypeLib.h"

RowXBase::RowXBase(CTableXImpl* owner, bool holdOwner)
    : m_lock(QELModelCModule()), m_owner(owner), m_cells(new CCollectionX)
{
    // This reference keeps the collection alive until the destructor releases it.
    m_cells->AddRef();
    if (owner && holdOwner)
        m_ownerRef = owner->GetDispatch();
}

RowXBase::~RowXBase() { m_cells->Release(); }

void RowXBase::DetachOwner()
{
    m_owner = nullptr;
    m_ownerRef.reset();
}

HRESULT RowXBase::CountOut(LONG* count) { return m_cells->get_Count(count); }

HRESULT RowXBase::ItemOut(VARIANT index, VARIANT* item)
{
    LONG position = CvtVariantToIndex(&index);
    // A VARIANT that refers to another VARIANT is unwrapped first, so the type test below sees the
    // real key.
    const VARIANT& key = index.vt == (VT_BYREF | VT_VARIANT) && index.pvarVal ? *index.pvarVal : index;
    if (position == -1 && (key.vt & ~VT_BYREF) == VT_BSTR && m_owner) {
        BSTR name = (key.vt & VT_BYREF) ? (key.pbstrVal ? *key.pbstrVal : nullptr) : key.bstrVal;
        position = m_owner->FindColumn(name);
    }
    // This also catches a name that was not found or a row without an owner, as position is then
    // still negative.
    if (position < 0 || static_cast<size_t>(position) >= m_cells->size() || !item)
        return E_INVALIDARG;
    // Clearing frees what the caller's VARIANT held, so it must be initialised before the call.
    VariantClear(item);
    return VariantCopy(item, &m_cells->at(static_cast<size_t>(position)));
}

HRESULT RowXBase::NewEnumOut(IUnknown** enumerator) { return m_cells->get__NewEnum(enumerator); }

HRESULT RowXBase::ParentOut(IDispatch** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    if (!m_owner)
        return E_FAIL;
    *table = m_owner->GetDispatch();
    (*table)->AddRef();
    return S_OK;
}

HRESULT RowXBase::ForwardToOwner(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IDispatch* table = m_owner ? m_owner->GetDispatch() : nullptr;
    return table ? table->QueryInterface(riid, object) : E_NOINTERFACE;
}
