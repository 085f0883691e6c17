/*
 * Shows one attached MethodRow to automation clients, read-only. The getters name the field and
 * leave checks and conversion to MetaRowX.
 */
#pragma once
// The row object of a server method (MethodRow).
#include "MetaRowX.h"

class MethodRowX : public MetaRowX<IMethodRowX, MethodRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    // MethodParamRangeTableX reads the id from here after finding a method, then uses it to find
    // the parameter and its range.
    HRESULT get_ID(LONG* value) override { return number(value, &MethodRow::id); }
    HRESULT put_ID(LONG) override { return E_NOTIMPL; }
    HRESULT get_Name(BSTR* value) override { return text(value, &MethodRow::name); }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &MethodRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Label(BSTR* value) override { return text(value, &MethodRow::label); }
    HRESULT put_Label(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &MethodRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
