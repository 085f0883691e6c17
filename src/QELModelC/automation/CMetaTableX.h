#pragma once
// The COM part of a table object over its collection part: the reference
// count (the object goes when it reaches 0), the interfaces of its family,
// the seven shared members (Count, Item, _NewEnum, Name, Columns, Parent),
// and for the families that have them ISupportErrorInfo (S_OK for the
// table's own interface) and a connection-point container without points.
// Interface requests it does not answer go to its owner (the meta-database
// object, which passes on what it does not answer to the application
// object).
//
// The meta tables (a class per table, adding their lookups) hold no rows:
// their rows are reached through the lookups, which hand out new row
// objects holding a reference on the table.
#include <atomic>

#include "CTableXImpl.h"
#include "ErrorInfoPart.h"
#include "ITableX.h"
#include "QELMetaDatabase.h"
#include "QELModelCTypeLib.h"
#include "XFamily.h"

template <class Itf, XFamily F>
class CMetaTableX : public QELDispatch<Itf>, public ErrorInfoPart<Itf>, public CTableXImpl {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        HRESULT hr = E_NOINTERFACE;
        if constexpr (F == XFamily::Plain)
            hr = QueryInterfaceOf<Itf, IDispatch, ITableX, ICollectionX>(this, riid, object);
        else if constexpr (F == XFamily::ErrorInfo)
            hr = QueryInterfaceOf<Itf, IDispatch, ITableX, ICollectionX, ISupportErrorInfo, IConnectionPointContainer>(
                this, riid, object);
        else
            hr = QueryInterfaceOf<Itf, IDispatch, ISupportErrorInfo, IConnectionPointContainer>(this, riid, object);
        if (hr == E_NOINTERFACE && GetOwner())
            return GetOwner()->QueryInterface(riid, object);
        return hr;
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
    HRESULT get_Name(BSTR* name) override { return NameOut(name); }
    HRESULT put_Name(BSTR name) override { return NameIn(name); }
    HRESULT get_Columns(ICollectionX** columns) override { return ColumnsOut(columns); }
    HRESULT get_Parent(IMetaDatabaseX** parent) override { return ParentOut(parent); }

    IDispatch* GetDispatch() override { return static_cast<Itf*>(this); }
    int GetTableClass() const override { return m_tableClass; }

    // A lookup's answer: a new row object of class R showing `meta`
    // (S_FALSE with null when there is none), with one reference for the caller.
    template <class R, class M> HRESULT RowOut(const M* meta, IDispatch** row)
    {
        if (!row)
            return E_POINTER;
        *row = nullptr;
        if (!meta)
            return S_FALSE;
        auto* made = new R(this);
        made->AddRef();
        made->setRow(meta);
        *row = made->Dispatch();
        return S_OK;
    }
    // A selection's answer: a new collection of row objects of class R, one
    // per row of the iterator in its order, with one reference for the caller.
    template <class R, class M> HRESULT RowsOut(QELMetaRowIterator<M> rows, IDispatch** out)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        ComPtr<CCollectionX> collection(new CCollectionX);
        while (const M* meta = rows()) {
            IDispatch* row = nullptr;
            RowOut<R>(meta, &row);
            VARIANT item = DispatchVariant(row);
            collection->Add(&item);
        }
        return collection->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
    }
    // The table itself as a selection's answer.
    HRESULT SelfOut(IDispatch** out)
    {
        if (!out)
            return E_POINTER;
        *out = GetDispatch();
        (*out)->AddRef();
        return S_OK;
    }

protected:
    CMetaTableX(const char* name, int tableClass, IUnknown* owner, const char* query = "")
        : CTableXImpl(name, query, owner), m_tableClass(tableClass)
    {
    }
    ~CMetaTableX() override = default;

    // A lookup through a fresh table object of class T of the same owner:
    // its answer, with the row found in `row`.
    template <class T, class... A> HRESULT LookupIn(ComPtr<IDispatch>& row, A... args)
    {
        ComPtr<T> table(new T(GetOwner()));
        return table->Lookup(args..., row.put());
    }

private:
    std::atomic<ULONG> m_refs{0};
    int m_tableClass;
};
