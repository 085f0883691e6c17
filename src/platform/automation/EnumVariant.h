#pragma once
// The standard enumerator over VARIANTs. Made with new (count 0), then
// initialised once, either over copies of existing items (InitCopy; a copy
// that fails undoes those made and fails the initialisation) or taking
// over items that the caller has just filled (InitTakeOver; they are
// cleared when the enumerator goes). The count is interlocked.
//
//   auto* e = new EnumVariant;
//   HRESULT hr = e->InitCopy(items.data(), items.size());
//   if (SUCCEEDED(hr)) hr = e->QueryInterface(IEnumVARIANT::iid, (void**)out);
//   if (FAILED(hr)) delete e;
#include <atomic>
#include <vector>

#include "IEnumVARIANT.h"

class EnumVariant : public IEnumVARIANT {
public:
    EnumVariant() = default;
    virtual ~EnumVariant();

    HRESULT InitCopy(const VARIANT* items, size_t count);
    HRESULT InitTakeOver(std::vector<VARIANT> items);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumVARIANT** copy) override;

private:
    std::atomic<ULONG> m_refs{0};
    std::vector<VARIANT> m_items;
    size_t m_next = 0;
};
