#pragma once
// The table object of the server methods.
#include "CMetaTableX.h"

class MethodTableX : public CMetaTableX<IMethodTableX, XFamily::Plain> {
public:
    explicit MethodTableX(IUnknown* owner) : CMetaTableX("MethodTableX", 7, owner) {}

    HRESULT Lookup(VARIANT key, IDispatch** row) override;
};
