#pragma once
// The table object of the statics of the object classes (answered from the classes' attribute definitions).
#include "CMetaTableX.h"

class ObjStaticTableX : public CMetaTableX<IObjStaticTableX, XFamily::Plain> {
public:
    explicit ObjStaticTableX(IUnknown* owner) : CMetaTableX("ObjStaticTableX", 6, owner) {}

    HRESULT Select(BSTR classCode, IDispatch** rows) override;
    HRESULT Lookup(BSTR classCode, VARIANT key, IDispatch** row) override;
};
