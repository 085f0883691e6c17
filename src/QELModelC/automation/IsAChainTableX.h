/*
 * Declares the table whose results are wrapped as IsAChainRowX; Lookup and Select both take three
 * class codes, for one row and for several.
 */
#pragma once
// The table object of the is-a chains.
#include "CMetaTableX.h"

class IsAChainTableX : public CMetaTableX<IIsAChainTableX, XFamily::IsA> {
public:
    explicit IsAChainTableX(IUnknown* owner) : CMetaTableX("IsAChainTableX", 17, owner) {}

    HRESULT Lookup(BSTR classCode, BSTR isAClassCode, BSTR rootClassCode, IDispatch** row) override;
    HRESULT Select(BSTR classCode, BSTR isAClassCode, BSTR rootClassCode, IDispatch** rows) override;
};
