/*
 * Shows one attached MethodParamTypeRow to automation clients as a name and a numeric type, both
 * read through MetaRowX; the setters refuse with E_NOTIMPL.
 */
#pragma once
// The row object of a parameter type (MethodParamTypeRow).
#include "MetaRowX.h"

class MethodParamTypeRowX : public MetaRowX<IMethodParamTypeRowX, MethodParamTypeRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_Name(BSTR* value) override { return text(value, &MethodParamTypeRow::name); }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Type(LONG* value) override { return number(value, &MethodParamTypeRow::type); }
    HRESULT put_Type(LONG) override { return E_NOTIMPL; }
};
