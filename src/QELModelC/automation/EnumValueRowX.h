/*
 * Exposes one EnumValueRow to automation clients as read-only properties. Each getter hands a
 * pointer to member to the inherited number or text, so the class needs no storage of its own.
 * Each setter returns E_NOTIMPL.
 */
#pragma once
// The row object of one value of an enumeration (EnumValueRow).
#include "MetaRowX.h"

class EnumValueRowX : public MetaRowX<IEnumValueRowX, EnumValueRow, XFamily::ErrorInfo> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_EnumID(LONG* value) override { return number(value, &EnumValueRow::enumID); }
    // The interface declares its setters pure virtual, so without these overrides the class would
    // be abstract and could not be created.
    HRESULT put_EnumID(LONG) override { return E_NOTIMPL; }
    HRESULT get_Name(BSTR* value) override { return text(value, &EnumValueRow::name); }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Value(LONG* value) override { return number(value, &EnumValueRow::value); }
    HRESULT put_Value(LONG) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &EnumValueRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    // The column is called Sequence for clients but seq in the meta row; Abbreviation and abbrev
    // differ in the same way.
    HRESULT get_Sequence(LONG* value) override { return number(value, &EnumValueRow::seq); }
    HRESULT put_Sequence(LONG) override { return E_NOTIMPL; }
    HRESULT get_Label(BSTR* value) override { return text(value, &EnumValueRow::label); }
    HRESULT put_Label(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Abbreviation(BSTR* value) override { return text(value, &EnumValueRow::abbrev); }
    HRESULT put_Abbreviation(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Remarks(BSTR* value) override { return text(value, &EnumValueRow::remarks); }
    HRESULT put_Remarks(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &EnumValueRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
