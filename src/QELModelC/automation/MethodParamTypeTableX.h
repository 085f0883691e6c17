#pragma once
// The table object of the parameter types.
#include "CMetaTableX.h"

class MethodParamTypeTableX : public CMetaTableX<IMethodParamTypeTableX, XFamily::Plain> {
public:
    explicit MethodParamTypeTableX(IUnknown* owner) : CMetaTableX("MethodParamTypeTableX", 9, owner) {}

    HRESULT Lookup(BSTR name, IDispatch** row) override;
};
