/*
 * Declares the table whose results are wrapped as IsARowX, found by a pair of class codes.
 */
#pragma once
// The table object of the is-a relations.
#include "CMetaTableX.h"

class IsATableX : public CMetaTableX<IIsATableX, XFamily::IsA> {
public:
    explicit IsATableX(IUnknown* owner) : CMetaTableX("IsATableX", 16, owner) {}

    HRESULT Lookup(BSTR classCode, BSTR isAClassCode, IDispatch** row) override;
    HRESULT Select(BSTR classCode, BSTR isAClassCode, IDispatch** rows) override;
};
