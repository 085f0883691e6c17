/*
 * Keeps an ordered list of VARIANTs that it owns, answers them by position, and builds enumerators
 * for this and other collections. An item moves in through Add without being copied and goes out
 * as a copy. Of the two enumerator makers one copies the items, while the other consumes them.
 */
#include "CCollectionX.h"

#include <new>

#include "CvtAutomation.h"
#include "EnumVariant.h"

namespace {
// On failure the enumerator has no holder yet and is deleted directly; on success the reference
// from QueryInterface is the caller's.
HRESULT answer(EnumVariant* e, HRESULT init, IUnknown** enumerator)
{
    HRESULT hr = FAILED(init) ? init : e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(enumerator));
    if (FAILED(hr))
        delete e;
    return hr;
}
}  // namespace

HRESULT NewEnumOver(const std::vector<VARIANT>& items, IUnknown** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    auto* e = new (std::nothrow) EnumVariant;
    if (!e)
        return E_OUTOFMEMORY;
    return answer(e, e->InitCopy(items.data(), items.size()), enumerator);
}

HRESULT NewEnumTakingOver(std::vector<VARIANT> items, IUnknown** enumerator)
{
    if (!enumerator) {
        // The items arrived with their strings and references, and a vector does not clear
        // VARIANTs by itself.
        for (VARIANT& v : items)
            VariantClear(&v);
        return E_POINTER;
    }
    *enumerator = nullptr;
    auto* e = new (std::nothrow) EnumVariant;
    if (!e) {
        for (VARIANT& v : items)
            VariantClear(&v);
        return E_OUTOFMEMORY;
    }
    return answer(e, e->InitTakeOver(std::move(items)), enumerator);
}

CCollectionX::CCollectionX() { m_items.reserve(kGrowth); }

CCollectionX::~CCollectionX()
{
    for (VARIANT& v : m_items)
        VariantClear(&v);
}

void CCollectionX::Add(VARIANT* item)
{
    if (!item)
        return;
    // Room grows in steps of 64: with a capacity of 64, the 65th item asks for 128.
    if (m_items.size() == m_items.capacity())
        m_items.reserve(m_items.capacity() + kGrowth);
    m_items.push_back(*item);
    // Emptied without clearing, because the stored bitwise copy now owns the contents.
    VariantInit(item);
}

HRESULT CCollectionX::get_Count(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_items.size());
    return S_OK;
}

HRESULT CCollectionX::get_Item(VARIANT index, VARIANT* item)
{
    const auto position = static_cast<ULONG>(CvtVariantToIndex(&index));
    if (position == 0xFFFFFFFFu || position >= m_items.size() || !item)
        return E_INVALIDARG;
    VariantClear(item);
    return VariantCopy(item, &m_items[position]);
}

HRESULT CCollectionX::get__NewEnum(IUnknown** enumerator) { return NewEnumOver(m_items, enumerator); }
