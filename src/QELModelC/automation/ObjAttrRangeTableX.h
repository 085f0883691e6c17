#pragma once
// The table object of the value ranges of class attributes.
#include "CMetaTableX.h"

class ObjAttrRangeTableX : public CMetaTableX<IObjAttrRangeTableX, XFamily::ErrorInfo> {
public:
    explicit ObjAttrRangeTableX(IUnknown* owner) : CMetaTableX("ObjAttrRangeTableX", 14, owner) {}

    HRESULT Lookup(BSTR classCode, VARIANT attribute, VARIANT unused, IDispatch** row) override;
    HRESULT Select(IUnknown* object, IDispatch** rows) override;
};
