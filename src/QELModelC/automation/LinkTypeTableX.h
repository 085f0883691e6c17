#pragma once
// The table object of the link types.
#include "CMetaTableX.h"

class LinkTypeTableX : public CMetaTableX<ILinkTypeTableX, XFamily::Plain> {
public:
    explicit LinkTypeTableX(IUnknown* owner) : CMetaTableX("LinkTypeTableX", 2, owner) {}

    HRESULT Lookup(BSTR code, IDispatch** row) override;
};
