/*
 * Offers the columns of one permitted link to automation clients for reading, each getter naming
 * its column by a member pointer and each setter refusing with E_NOTIMPL.
 */
#pragma once
// The row object of a permitted link between two classes (ObjLinkRow).
#include "MetaRowX.h"

class ObjLinkRowX : public MetaRowX<IObjLinkRowX, ObjLinkRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    // Link type, source class and target class are together the key by which ObjLinkTableX::Lookup
    // asks for a link.
    HRESULT get_LinkType(BSTR* value) override { return text(value, &ObjLinkRow::linkType); }
    // The setter ignores its argument and changes nothing; a client that assigns to the property
    // gets the error.
    HRESULT put_LinkType(BSTR) override { return E_NOTIMPL; }
    HRESULT get_SourceClass(BSTR* value) override { return text(value, &ObjLinkRow::srcCid); }
    HRESULT put_SourceClass(BSTR) override { return E_NOTIMPL; }
    HRESULT get_TargetClass(BSTR* value) override { return text(value, &ObjLinkRow::dstCid); }
    HRESULT put_TargetClass(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Ordinality(LONG* value) override { return number(value, &ObjLinkRow::ordinality); }
    HRESULT put_Ordinality(LONG) override { return E_NOTIMPL; }
    HRESULT get_Priority(LONG* value) override { return number(value, &ObjLinkRow::priority); }
    HRESULT put_Priority(LONG) override { return E_NOTIMPL; }
    // This column and Flags below are separate fields of the row, iflags and flags, so neither
    // getter can stand in for the other.
    HRESULT get_InternalFlags(LONG* value) override { return number(value, &ObjLinkRow::iflags); }
    HRESULT put_InternalFlags(LONG) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &ObjLinkRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
