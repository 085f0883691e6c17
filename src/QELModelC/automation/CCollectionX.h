#pragma once
// An ordered, 0-based collection of VARIANTs: the column names of a table,
// the cells of a row, and the lists handed to clients (children of a model
// object, rows a lookup selected, objects of a method result). Items are
// only added; an enumerator iterates copies of the items of its moment.
#include <vector>

#include "CCollectionXBase.h"

class CCollectionX : public CCollectionXBase {
public:
    static constexpr size_t kGrowth = 64;

    CCollectionX();

    // Takes over the item as it is (its BSTR, reference or array now belong
    // to the collection; the caller's VARIANT is left empty).
    void Add(VARIANT* item);
    size_t size() const { return m_items.size(); }
    size_t capacity() const { return m_items.capacity(); }
    const VARIANT& at(size_t i) const { return m_items[i]; }

    HRESULT get_Count(LONG* count) override;
    // E_INVALIDARG, `item` untouched, for an index that is no number
    // (CvtVariantToIndex) or outside the items.
    HRESULT get_Item(VARIANT index, VARIANT* item) override;
    HRESULT get__NewEnum(IUnknown** enumerator) override;

protected:
    ~CCollectionX() override;

private:
    std::vector<VARIANT> m_items;
};

// Answers an IEnumVARIANT over copies of the given items (for the
// collections, tables and the meta database): E_POINTER for a null out
// pointer, E_OUTOFMEMORY without memory, else the enumerator's answer.
HRESULT NewEnumOver(const std::vector<VARIANT>& items, IUnknown** enumerator);
// The same taking over items that the caller just filled.
HRESULT NewEnumTakingOver(std::vector<VARIANT> items, IUnknown** enumerator);
