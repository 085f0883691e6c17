/*
 * Counts references for the collections, deletes the object at 0 and reports each surviving count
 * to the derived class through RefsChanged.
 */
#include "CCollectionXBase.h"

CCollectionXBase::CCollectionXBase() : m_lock(QELModelCModule()) {}

CCollectionXBase::~CCollectionXBase() = default;

HRESULT CCollectionXBase::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<ICollectionX, IDispatch>(this, riid, object);
}

ULONG CCollectionXBase::AddRef()
{
    ULONG n = ++m_refs;
    RefsChanged(n);
    return n;
}

ULONG CCollectionXBase::Release()
{
    // Kept in a local because the object may be gone after either branch, so the return must not
    // read m_refs.
    ULONG n = --m_refs;
    if (n == 0)
        delete this;
    else
        RefsChanged(n);  // last: it may let go of what holds this object
    return n;
}

HRESULT CCollectionXBase::get_Count(LONG*) { return E_NOTIMPL; }
HRESULT CCollectionXBase::get_Item(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CCollectionXBase::get__NewEnum(IUnknown**) { return E_NOTIMPL; }
