#pragma once
// The table object of the value ranges of class statics.
#include "CMetaTableX.h"

class ObjStaticRangeTableX : public CMetaTableX<IObjStaticRangeTableX, XFamily::ErrorInfo> {
public:
    explicit ObjStaticRangeTableX(IUnknown* owner) : CMetaTableX("ObjStaticRangeTableX", 15, owner) {}

    HRESULT Lookup(VARIANT objClass, VARIANT objStatic, IDispatch** row) override;
};
