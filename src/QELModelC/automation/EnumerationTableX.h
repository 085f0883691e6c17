/*
 * Declares the enumeration table, whose lookup yields one row object and whose selection yields a
 * collection, both as IDispatch pointers.
 */
#pragma once
// The table object of the enumerations.
#include "CMetaTableX.h"

class EnumerationTableX : public CMetaTableX<IEnumerationTableX, XFamily::ErrorInfo> {
public:
    explicit EnumerationTableX(IUnknown* owner) : CMetaTableX("EnumerationTableX", 11, owner) {}

    HRESULT Lookup(VARIANT key, IDispatch** row) override;
    HRESULT Select(VARIANT key, IDispatch** rows) override;
};
