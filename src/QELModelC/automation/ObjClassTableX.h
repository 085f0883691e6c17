#pragma once
// The table object of the object classes.
#include "CMetaTableX.h"

class ObjClassTableX : public CMetaTableX<IObjClassTableX, XFamily::Plain> {
public:
    explicit ObjClassTableX(IUnknown* owner) : CMetaTableX("ObjClassTableX", 3, owner) {}

    HRESULT Lookup(VARIANT key, IDispatch** row) override;
    HRESULT LookupByName(BSTR name, IDispatch** row) override;
};
