#pragma once
// The table object of the attributes of the object classes.
#include "CMetaTableX.h"

class ObjAttrTableX : public CMetaTableX<IObjAttrTableX, XFamily::Plain> {
public:
    explicit ObjAttrTableX(IUnknown* owner) : CMetaTableX("ObjAttrTableX", 5, owner) {}

    HRESULT Select(BSTR classCode, IDispatch** rows) override;
    HRESULT Lookup(BSTR classCode, VARIANT key, IDispatch** row) override;
};
