#pragma once
// The table object of the parameters of the server methods.
#include "CMetaTableX.h"

class MethodParamTableX : public CMetaTableX<IMethodParamTableX, XFamily::Plain> {
public:
    explicit MethodParamTableX(IUnknown* owner) : CMetaTableX("MethodParamTableX", 8, owner) {}

    HRESULT Select(LONG methodID, IDispatch** rows) override;
    HRESULT Lookup(LONG methodID, VARIANT key, IDispatch** row) override;
};
