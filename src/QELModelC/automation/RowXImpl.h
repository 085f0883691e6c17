#pragma once
// A row object's COM part over its generic part: the reference count
// (destroyed at 0), the interfaces of its family, the four generic members,
// and the error-information and connection-point answers of the families
// that have them (no connection points). Other interface requests go to the
// owner table.
#include <atomic>

#include "ErrorInfoPart.h"
#include "IRowX.h"
#include "QELModelCTypeLib.h"
#include "RowXBase.h"
#include "XFamily.h"

template <class Itf, XFamily F>
class RowXImpl : public QELDispatch<Itf>, public ErrorInfoPart<Itf>, public RowXBase {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        HRESULT hr = E_NOINTERFACE;
        if constexpr (F == XFamily::Plain)
            hr = QueryInterfaceOf<Itf, IDispatch, IRowX, ICollectionX>(this, riid, object);
        else if constexpr (F == XFamily::ErrorInfo)
            hr = QueryInterfaceOf<Itf, IDispatch, IRowX, ICollectionX, ISupportErrorInfo, IConnectionPointContainer>(
                this, riid, object);
        else
            hr = QueryInterfaceOf<Itf, IDispatch, ISupportErrorInfo, IConnectionPointContainer>(this, riid, object);
        return hr == E_NOINTERFACE ? ForwardToOwner(riid, object) : hr;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

    HRESULT get_Count(LONG* count) override { return CountOut(count); }
    HRESULT get_Item(VARIANT index, VARIANT* item) override { return ItemOut(index, item); }
    HRESULT get__NewEnum(IUnknown** enumerator) override { return NewEnumOut(enumerator); }
    HRESULT get_Parent(IDispatch** table) override { return ParentOut(table); }

    IDispatch* Dispatch() override { return static_cast<Itf*>(this); }

protected:
    RowXImpl(CTableXImpl* owner, bool holdOwner) : RowXBase(owner, holdOwner) {}
    ~RowXImpl() override = default;

private:
    std::atomic<ULONG> m_refs{0};
};
