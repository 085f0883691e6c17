/*
 * Shows one attached IsARow to automation clients, read-only. The getters leave the checks and the
 * conversion to BSTR or LONG to MetaRowX, and the setters refuse with E_NOTIMPL.
 */
#pragma once
// The row object of an is-a relation (IsARow).
#include "MetaRowX.h"

class IsARowX : public MetaRowX<IIsARowX, IsARow, XFamily::IsA> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_ClassCode(BSTR* value) override { return text(value, &IsARow::cid); }
    HRESULT put_ClassCode(BSTR) override { return E_NOTIMPL; }
    HRESULT get_IsAClassCode(BSTR* value) override { return text(value, &IsARow::isaCid); }
    HRESULT put_IsAClassCode(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &IsARow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
