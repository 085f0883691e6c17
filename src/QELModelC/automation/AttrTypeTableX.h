#pragma once
// The table object of the attribute types.
#include "CMetaTableX.h"

class AttrTypeTableX : public CMetaTableX<IAttrTypeTableX, XFamily::Plain> {
public:
    explicit AttrTypeTableX(IUnknown* owner) : CMetaTableX("AttrTypeTableX", 1, owner) {}

    HRESULT Lookup(VARIANT key, IDispatch** row) override;
};
