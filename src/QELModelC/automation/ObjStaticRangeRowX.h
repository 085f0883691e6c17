/*
 * Offers the columns of one value range of a class static to automation clients for reading; the
 * setters refuse with E_NOTIMPL.
 */
#pragma once
// The row object of the value range of a class static (ObjAttrRangeRow).
#include "MetaRowX.h"

class ObjStaticRangeRowX : public MetaRowX<IObjStaticRangeRowX, ObjAttrRangeRow, XFamily::ErrorInfo> {
public:
    using MetaRowX::MetaRowX;

    // Class code and AttrID are the pair by which ObjStaticRangeTableX::Lookup asks for a range.
    HRESULT get_ClassCode(BSTR* value) override { return text(value, &ObjAttrRangeRow::cid); }
    HRESULT put_ClassCode(BSTR) override { return E_NOTIMPL; }
    HRESULT get_AttrID(LONG* value) override { return number(value, &ObjAttrRangeRow::attrID); }
    HRESULT put_AttrID(LONG) override { return E_NOTIMPL; }
    // A number like AttrID, but no part of that key.
    HRESULT get_EnumID(LONG* value) override { return number(value, &ObjAttrRangeRow::enumID); }
    HRESULT put_EnumID(LONG) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &ObjAttrRangeRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
