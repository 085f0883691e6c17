/*
 * Offers lookup of a single enumeration value and selection of all values of an enumeration, with
 * a private recursive step that normalises the value key.
 */
#pragma once
// The table object of the values of the enumerations.
#include "CMetaTableX.h"

class EnumValueTableX : public CMetaTableX<IEnumValueTableX, XFamily::ErrorInfo> {
public:
    explicit EnumValueTableX(IUnknown* owner) : CMetaTableX("EnumValueTableX", 12, owner) {}

    HRESULT Lookup(VARIANT enumeration, VARIANT value, IDispatch** row) override;
    HRESULT Select(VARIANT enumeration, IDispatch** rows) override;

private:
    // The outermost call passes depth 0; each unwrapping adds one.
    HRESULT lookupValue(const QELMetaDatabase& meta, LONG id, const VARIANT& value, IDispatch** row, int depth);
};
