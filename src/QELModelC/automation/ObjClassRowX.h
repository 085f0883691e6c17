/*
 * Offers the columns of a class's meta row to automation clients for reading. Each column getter
 * passes a member pointer to the text or number helper of the base, which picks the column. The
 * setters refuse, and the icon getters go through picture().
 */
#pragma once
// The row object of an object class (ObjClassRow), with the class's large
// icons as pictures (the icon names of its object type, drawn by the
// picture routines of LOBPictures.h).
#include "MetaRowX.h"

class ObjClassRowX : public MetaRowX<IObjClassRowX, ObjClassRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_ClassCode(BSTR* value) override { return text(value, &ObjClassRow::cid); }
    // The setters refuse with E_NOTIMPL and leave the row as it is, since the interface has them
    // but the meta row is only read here.
    HRESULT put_ClassCode(BSTR) override { return E_NOTIMPL; }
    // ObjClassTableX::Lookup finds a class by number from the low 16 bits of its key.
    HRESULT get_ClassNumber(LONG* value) override { return number(value, &ObjClassRow::cno); }
    HRESULT put_ClassNumber(LONG) override { return E_NOTIMPL; }
    HRESULT get_Name(BSTR* value) override { return text(value, &ObjClassRow::name); }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &ObjClassRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Remarks(BSTR* value) override { return text(value, &ObjClassRow::remarks); }
    HRESULT put_Remarks(BSTR) override { return E_NOTIMPL; }
    HRESULT get_HasAttributes(LONG* value) override { return number(value, &ObjClassRow::hasAttrs); }
    HRESULT put_HasAttributes(LONG) override { return E_NOTIMPL; }
    HRESULT get_Label(BSTR* value) override { return text(value, &ObjClassRow::label); }
    HRESULT put_Label(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &ObjClassRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }

    HRESULT get_LargeIcon(LONG state, LONG note, LONG background, VARIANT* picture) override;
    HRESULT get_LargeDeletedIcon(LONG state, LONG note, LONG background, VARIANT* picture) override;

private:
    // Fails with E_FAIL when there is no meta row, no application, or no such attribute on the
    // object type.
    HRESULT picture(const char* attribute, LONG state, LONG note, LONG background, VARIANT* out);
};
