#pragma once
// The table object of the value ranges of method parameters.
#include "CMetaTableX.h"

class MethodParamRangeTableX : public CMetaTableX<IMethodParamRangeTableX, XFamily::ErrorInfo> {
public:
    explicit MethodParamRangeTableX(IUnknown* owner) : CMetaTableX("MethodParamRangeTableX", 13, owner) {}

    HRESULT Lookup(VARIANT method, VARIANT parameter, VARIANT unused, IDispatch** row) override;
};
