/*
 * Shows one attached MethodParamRow to automation clients, read-only. Text columns come out as new
 * BSTRs through text() and numeric ones as LONG through number(), both from MetaRowX.
 */
#pragma once
// The row object of a method parameter (MethodParamRow).
#include "MetaRowX.h"

class MethodParamRowX : public MetaRowX<IMethodParamRowX, MethodParamRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_MethodID(LONG* value) override { return number(value, &MethodParamRow::methodID); }
    HRESULT put_MethodID(LONG) override { return E_NOTIMPL; }
    // MethodParamRangeTableX reads this after finding a parameter by name or number, and uses it
    // to find the range. It must therefore stay the position stored in the row.
    HRESULT get_Position(LONG* value) override { return number(value, &MethodParamRow::position); }
    HRESULT put_Position(LONG) override { return E_NOTIMPL; }
    HRESULT get_Name(BSTR* value) override { return text(value, &MethodParamRow::name); }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &MethodParamRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    HRESULT get_ParamType(BSTR* value) override { return text(value, &MethodParamRow::paramType); }
    HRESULT put_ParamType(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &MethodParamRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
    // Given as the stored text whatever the parameter type is; no conversion to that type takes
    // place here.
    HRESULT get_DefaultValue(BSTR* value) override { return text(value, &MethodParamRow::defaultValue); }
    HRESULT put_DefaultValue(BSTR) override { return E_NOTIMPL; }
};
