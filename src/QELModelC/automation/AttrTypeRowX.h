/*
 * Presents one AttrTypeRow to automation clients as a read-only object. Each getter passes a
 * member pointer to the number or text helper inherited from MetaRowX, which fills the caller's
 * value, and AttrTypeTableX hands these objects out from its lookup.
 */
#pragma once
// The row object of an attribute type (AttrTypeRow).
#include "MetaRowX.h"

class AttrTypeRowX : public MetaRowX<IAttrTypeRowX, AttrTypeRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_ID(LONG* value) override { return number(value, &AttrTypeRow::id); }
    // The setters ignore their argument and answer E_NOTIMPL, so an assignment fails visibly and
    // the row keeps its value.
    HRESULT put_ID(LONG) override { return E_NOTIMPL; }
    HRESULT get_Name(BSTR* value) override { return text(value, &AttrTypeRow::name); }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &AttrTypeRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    HRESULT get_SqlType(BSTR* value) override { return text(value, &AttrTypeRow::sqlType); }
    HRESULT put_SqlType(BSTR) override { return E_NOTIMPL; }
    HRESULT get_DefaultSize(LONG* value) override { return number(value, &AttrTypeRow::defaultSize); }
    HRESULT put_DefaultSize(LONG) override { return E_NOTIMPL; }
    HRESULT get_Format(BSTR* value) override { return text(value, &AttrTypeRow::format); }
    HRESULT put_Format(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Remarks(BSTR* value) override { return text(value, &AttrTypeRow::remarks); }
    HRESULT put_Remarks(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &AttrTypeRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
