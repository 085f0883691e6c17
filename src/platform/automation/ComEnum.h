#pragma once
// An enumerator over a copy of a list of items, for the enumerator
// interfaces whose items are not VARIANTs (connections, connection
// points). Traits give the copy of one item for the caller (adding a
// reference) and its release.
//
//   using EnumPoints = ComEnum<IEnumConnectionPoints, IConnectionPoint*, InterfaceItem<IConnectionPoint>>;
//   auto* e = new EnumPoints(items);     // takes a reference on each item
#include <atomic>
#include <new>
#include <vector>

#include "IUnknown.h"

template <class T> struct InterfaceItem {
    static T* copy(T* p)
    {
        if (p)
            p->AddRef();
        return p;
    }
    static void release(T* p)
    {
        if (p)
            p->Release();
    }
};

template <class Itf, class Item, class Traits> class ComEnum : public Itf {
public:
    explicit ComEnum(const std::vector<Item>& items, size_t next = 0) : m_next(next)
    {
        for (const Item& i : items)
            m_items.push_back(Traits::copy(i));
    }
    virtual ~ComEnum()
    {
        for (Item& i : m_items)
            Traits::release(i);
    }

    HRESULT QueryInterface(REFIID riid, void** object) override { return QueryInterfaceOf<Itf>(this, riid, object); }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT Next(ULONG count, Item* items, ULONG* fetched) override
    {
        if (fetched)
            *fetched = 0;
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        for (; done < count && m_next < m_items.size(); ++done)
            items[done] = Traits::copy(m_items[m_next++]);
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        const size_t left = m_items.size() - m_next;
        m_next += count > left ? left : count;
        return count > left ? S_FALSE : S_OK;
    }
    HRESULT Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    HRESULT Clone(Itf** copy) override
    {
        if (!copy)
            return E_POINTER;
        auto* c = new (std::nothrow) ComEnum(m_items, m_next);
        *copy = c;
        if (!c)
            return E_OUTOFMEMORY;
        c->AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{0};
    std::vector<Item> m_items;
    size_t m_next = 0;
};
