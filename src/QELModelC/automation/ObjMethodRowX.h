/*
 * Offers the columns of one method of a class to automation clients for reading; the setters
 * refuse with E_NOTIMPL.
 */
#pragma once
// The row object of a method offered by a class (ObjMethodRow).
#include "MetaRowX.h"

class ObjMethodRowX : public MetaRowX<IObjMethodRowX, ObjMethodRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_ClassCode(BSTR* value) override { return text(value, &ObjMethodRow::cid); }
    HRESULT put_ClassCode(BSTR) override { return E_NOTIMPL; }
    // With the class code this is the key of ObjMethodTableX::Lookup; its Select takes the same
    // number alone to find the classes offering it.
    HRESULT get_MethodID(LONG* value) override { return number(value, &ObjMethodRow::methodID); }
    HRESULT put_MethodID(LONG) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &ObjMethodRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &ObjMethodRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
