#pragma once
// The generic part of every row object: its cells (a collection of
// VARIANTs, empty for meta rows), its owner table, and the library's lock.
// Count, Item (by position or, for a text, by the owner's column name),
// _NewEnum over the cells and Parent (the owner's dispatch interface).
#include "CCollectionX.h"
#include "ComModule.h"
#include "ComPtr.h"

class CTableXImpl;

class RowXBase {
public:
    RowXBase(const RowXBase&) = delete;
    RowXBase& operator=(const RowXBase&) = delete;

    // The row's own dual interface (no reference added).
    virtual IDispatch* Dispatch() = 0;
    // The owner goes: the row keeps no pointer to it.
    void DetachOwner();
    CTableXImpl* Owner() const { return m_owner; }
    CCollectionX& Cells() { return *m_cells; }

protected:
    // holdOwner: the row keeps its owner alive (rows handed out by lookups).
    RowXBase(CTableXImpl* owner, bool holdOwner);
    virtual ~RowXBase();

    HRESULT CountOut(LONG* count);
    HRESULT ItemOut(VARIANT index, VARIANT* item);
    HRESULT NewEnumOut(IUnknown** enumerator);
    HRESULT ParentOut(IDispatch** table);
    // Asks the owner table for an interface the row does not answer.
    HRESULT ForwardToOwner(REFIID riid, void** object);

private:
    ComModuleLock m_lock;
    CTableXImpl* m_owner;
    ComPtr<IDispatch> m_ownerRef;
    CCollectionX* m_cells;
};
