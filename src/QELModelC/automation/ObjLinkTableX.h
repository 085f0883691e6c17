#pragma once
// The table object of the permitted links between classes.
#include "CMetaTableX.h"

class ObjLinkTableX : public CMetaTableX<IObjLinkTableX, XFamily::Plain> {
public:
    explicit ObjLinkTableX(IUnknown* owner) : CMetaTableX("ObjLinkTableX", 4, owner) {}

    HRESULT Select(BSTR linkType, BSTR sourceClass, BSTR targetClass, IDispatch** rows) override;
    HRESULT Lookup(BSTR linkType, BSTR sourceClass, BSTR targetClass, IDispatch** row) override;
};
