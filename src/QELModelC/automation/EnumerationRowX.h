/*
 * Presents one EnumerationRow as read-only automation properties: getters name the field to read
 * through the inherited number and text helpers, and setters refuse with E_NOTIMPL.
 */
#pragma once
// The row object of an enumeration (EnumerationRow).
#include "MetaRowX.h"

class EnumerationRowX : public MetaRowX<IEnumerationRowX, EnumerationRow, XFamily::ErrorInfo> {
public:
    using MetaRowX::MetaRowX;

    // The id and the flags go through number because they are LONG properties; the BSTR columns go
    // through text. The helper must match the type of the out parameter.
    HRESULT get_ID(LONG* value) override { return number(value, &EnumerationRow::id); }
    HRESULT put_ID(LONG) override { return E_NOTIMPL; }
    HRESULT get_Name(BSTR* value) override { return text(value, &EnumerationRow::name); }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &EnumerationRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Label(BSTR* value) override { return text(value, &EnumerationRow::label); }
    HRESULT put_Label(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Remarks(BSTR* value) override { return text(value, &EnumerationRow::remarks); }
    HRESULT put_Remarks(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &EnumerationRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
