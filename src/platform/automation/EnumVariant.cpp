/*
 * Walks a private array of VARIANTs with one cursor, m_next, the index of the next item to hand
 * out. Both initialisers end in InitTakeOver, which puts the cursor back to 0; Next, Skip and
 * Reset then move it between 0 and the item count. Callers receive copies, and the array's own
 * items are cleared by the destructor.
 */
#include "EnumVariant.h"

#include <new>

EnumVariant::~EnumVariant()
{
    for (VARIANT& v : m_items)
        VariantClear(&v);
}

HRESULT EnumVariant::InitCopy(const VARIANT* items, size_t count)
{
    std::vector<VARIANT> copies(count);
    for (size_t i = 0; i < count; ++i) {
        VariantInit(&copies[i]);
        HRESULT hr = VariantCopy(&copies[i], &items[i]);
        if (FAILED(hr)) {
            // Only the entries before i hold finished copies, and a vector of plain VARIANTs frees
            // nothing they own, so they are cleared by hand.
            for (size_t k = 0; k < i; ++k)
                VariantClear(&copies[k]);
            return hr;
        }
    }
    return InitTakeOver(std::move(copies));
}

HRESULT EnumVariant::InitTakeOver(std::vector<VARIANT> items)
{
    for (VARIANT& v : m_items)
        VariantClear(&v);
    m_items = std::move(items);
    m_next = 0;
    return S_OK;
}

HRESULT EnumVariant::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<IEnumVARIANT>(this, riid, object);
}

ULONG EnumVariant::AddRef() { return ++m_refs; }

ULONG EnumVariant::Release()
{
    ULONG n = --m_refs;
    if (n == 0)
        delete this;
    return n;
}

HRESULT EnumVariant::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    // For a single item fetched may be null, since the return code alone tells whether the item
    // came.
    if (!items || (count > 1 && !fetched))
        return E_POINTER;
    ULONG done = 0;
    while (done < count && m_next < m_items.size()) {
        VariantInit(&items[done]);
        HRESULT hr = VariantCopy(&items[done], &m_items[m_next]);
        if (FAILED(hr)) {
            for (ULONG k = 0; k < done; ++k)
                VariantClear(&items[k]);
            // Steps back over the copies just cleared, so a repeated call starts at the same item;
            // fetched still reads 0.
            m_next -= done;
            return hr;
        }
        ++done;
        ++m_next;
    }
    if (fetched)
        *fetched = done;
    // With 5 items and m_next at 3, Next(4) copies 2, sets fetched to 2 and answers S_FALSE.
    return done == count ? S_OK : S_FALSE;
}

HRESULT EnumVariant::Skip(ULONG count)
{
    const size_t left = m_items.size() - m_next;
    // Comparing with the remainder keeps m_next + count from running past the end.
    if (count > left) {
        m_next = m_items.size();
        return S_FALSE;
    }
    m_next += count;
    return S_OK;
}

HRESULT EnumVariant::Reset()
{
    m_next = 0;
    return S_OK;
}

HRESULT EnumVariant::Clone(IEnumVARIANT** copy)
{
    if (!copy)
        return E_POINTER;
    *copy = nullptr;
    auto* e = new (std::nothrow) EnumVariant;
    if (!e)
        return E_OUTOFMEMORY;
    HRESULT hr = e->InitCopy(m_items.data(), m_items.size());
    if (SUCCEEDED(hr)) {
        e->m_next = m_next;
        // The clone's count is still 0 and this takes its first reference, which is why failure
        // ends in delete and not Release.
        hr = e->QueryInterface(IEnumVARIANT::iid, reinterpret_cast<void**>(copy));
    }
    if (FAILED(hr))
        delete e;
    return hr;
}
