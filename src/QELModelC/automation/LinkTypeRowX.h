#pragma once
// The row object of a link type (the meta row's fourth field is shown third) (LinkTypeRow).
#include "MetaRowX.h"

class LinkTypeRowX : public MetaRowX<ILinkTypeRowX, LinkTypeRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_LinkType(BSTR* value) override { return text(value, &LinkTypeRow::linkType); }
    HRESULT put_LinkType(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &LinkTypeRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Priority(LONG* value) override { return number(value, &LinkTypeRow::priority); }
    HRESULT put_Priority(LONG) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &LinkTypeRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
