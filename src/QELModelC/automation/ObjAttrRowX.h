#pragma once
// The row object of a class attribute (ObjAttrRow), also the rows of the
// object-static table. Besides the meta row's columns it shows the value
// lookup that the attribute's check constraint names (parseConstraint):
// for attributes of the types 11 and 12, a constraint holding
//   like 'SOURCE/CONTAINER/TARGET[/S|T[/attribute]]'
// gives the source class, the container, the target class, the side (0 for
// "S", 1 for another letter), the attribute and the kind of lookup (1 a
// simple path: no "%" in the source class, the container exactly
// "STCR-1", side not "S" and an attribute; 2 a path that ends at its side
// letter; else 0). AllowsEmpty tells whether the constraint admits an empty
// quoted value. LookupSide, LookupKind and AllowsEmpty answer also
// without a meta row.
#include "MetaRowX.h"

class ObjAttrRowX : public MetaRowX<IObjAttrRowX, ObjAttrRow, XFamily::Plain> {
public:
    using MetaRowX::MetaRowX;

    // Attaches the meta row and parses its constraint (once).
    void parseConstraint(const ObjAttrRow* row);
    void setRow(const ObjAttrRow* row) { parseConstraint(row); }

    HRESULT get_ClassCode(BSTR* value) override { return text(value, &ObjAttrRow::cid); }
    HRESULT put_ClassCode(BSTR) override { return E_NOTIMPL; }
    HRESULT get_ID(LONG* value) override { return number(value, &ObjAttrRow::id); }
    HRESULT put_ID(LONG) override { return E_NOTIMPL; }
    HRESULT get_Name(BSTR* value) override { return text(value, &ObjAttrRow::name); }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Type(LONG* value) override { return number(value, &ObjAttrRow::type); }
    HRESULT put_Type(LONG) override { return E_NOTIMPL; }
    HRESULT get_Length(LONG* value) override { return number(value, &ObjAttrRow::length); }
    HRESULT put_Length(LONG) override { return E_NOTIMPL; }
    HRESULT get_Descr(BSTR* value) override { return text(value, &ObjAttrRow::descr); }
    HRESULT put_Descr(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Label(BSTR* value) override { return text(value, &ObjAttrRow::label); }
    HRESULT put_Label(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Constraint(BSTR* value) override { return text(value, &ObjAttrRow::expression); }
    HRESULT put_Constraint(BSTR) override { return E_NOTIMPL; }
    HRESULT get_DefaultValue(BSTR* value) override { return text(value, &ObjAttrRow::defaultValue); }
    HRESULT put_DefaultValue(BSTR) override { return E_NOTIMPL; }

    HRESULT get_LookupSourceClass(BSTR* value) override { return lookupText(value, m_sourceClass); }
    HRESULT get_LookupContainer(BSTR* value) override { return lookupText(value, m_container); }
    HRESULT get_LookupTargetClass(BSTR* value) override { return lookupText(value, m_targetClass); }
    HRESULT get_LookupSide(SHORT* value) override;
    HRESULT get_LookupAttribute(BSTR* value) override { return lookupText(value, m_attribute); }
    HRESULT get_LookupKind(SHORT* value) override;
    HRESULT NotImplementedA(LONG*) override { return E_NOTIMPL; }
    HRESULT NotImplementedB(LONG*) override { return E_NOTIMPL; }
    HRESULT get_AllowsEmpty(LONG* value) override;
    HRESULT get_Flags(LONG* value) override { return number(value, &ObjAttrRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }

private:
    HRESULT lookupText(BSTR* value, const QELString& field) const;

    QELString m_sourceClass;
    QELString m_container;
    QELString m_targetClass;
    SHORT m_side = 0;
    QELString m_attribute;
    LONG m_allowsEmpty = 0;
    LONG m_lookupKind = 0;
};
