#pragma once
// The common part of the layer's collections: one object answering
// IUnknown, ICollectionX and IDispatch (from the type library's entry for
// ICollectionX), with a plain reference count that starts at 0 (the maker
// takes the first reference) and destroys the object at 0. It holds the
// library's lock count while it lives. Its own members answer E_NOTIMPL;
// the collections replace them.
#include "ComModule.h"
#include "ICollectionX.h"
#include "QELModelCTypeLib.h"

class CCollectionXBase : public QELDispatch<ICollectionX> {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT get_Count(LONG* count) override;
    HRESULT get_Item(VARIANT index, VARIANT* item) override;
    HRESULT get__NewEnum(IUnknown** enumerator) override;

protected:
    CCollectionXBase();
    virtual ~CCollectionXBase();
    // The count after every change that leaves the object alive.
    virtual void RefsChanged(ULONG) {}

private:
    ULONG m_refs = 0;
    ComModuleLock m_lock;
};
