#pragma once
// The table object of the methods of the object classes.
#include "CMetaTableX.h"

class ObjMethodTableX : public CMetaTableX<IObjMethodTableX, XFamily::Plain> {
public:
    explicit ObjMethodTableX(IUnknown* owner) : CMetaTableX("ObjMethodTableX", 10, owner) {}

    HRESULT Select(VARIANT key, IDispatch** rows) override;
    HRESULT Lookup(BSTR classCode, LONG methodID, IDispatch** row) override;
};
