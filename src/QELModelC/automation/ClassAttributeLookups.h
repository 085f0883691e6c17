#pragma once
// The lookups of the attribute table and the object-static table, which
// both answer from the classes' attribute definitions: Select gives the
// attributes of a class (the table itself for a null class code), Lookup
// the class's attribute of a name (E_INVALIDARG for a key that is no text).
#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "ObjAttrRowX.h"

template <class Table> HRESULT SelectClassAttributes(Table& table, BSTR classCode, IDispatch** rows)
{
    QELLOBApp* app = AutomationApp();
    if (!classCode || !app)
        return table.SelfOut(rows);
    CoTaskMemString cid(CvtBSTRToAnsi(classCode));
    return table.template RowsOut<ObjAttrRowX>(app->objAttrIterator(cid), rows);
}

template <class Table> HRESULT LookupClassAttribute(Table& table, BSTR classCode, const VARIANT& key, IDispatch** row)
{
    const VARIANT k = TableKey(key);
    if (k.vt != VT_BSTR) {
        if (row)
            *row = nullptr;
        return E_INVALIDARG;
    }
    QELLOBApp* app = AutomationApp();
    CoTaskMemString cid(CvtBSTRToAnsi(classCode));
    CoTaskMemString name(CvtBSTRToAnsi(k.bstrVal));
    return table.template RowOut<ObjAttrRowX>(app ? app->objAttr(cid, name) : nullptr, row);
}
