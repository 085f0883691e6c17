/*
 * Finds the value range of a class static by first resolving the class to its code and the static
 * to its id, using the class and attribute tables, and then asking the meta database for that
 * pair.
 */
#include "ObjStaticRangeTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "ComBSTR.h"
#include "ComVariant.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "ObjAttrRowX.h"
#include "ObjAttrTableX.h"
#include "ObjClassRowX.h"
#include "ObjClassTableX.h"
#include "ObjStaticRangeRowX.h"

HRESULT ObjStaticRangeTableX::Lookup(VARIANT objClass, VARIANT objStatic, IDispatch** row)
{
    if (!row)
        return E_POINTER;
    *row = nullptr;
    // The class (by code or number), then the static (by id or name).
    ComPtr<IDispatch> classRow;
    // Any result but S_OK is passed on, so a success code such as S_FALSE ends the search too,
    // with the row left null.
    if (HRESULT hr = LookupIn<ObjClassTableX>(classRow, objClass); hr != S_OK)
        return hr;
    ComPtr<IObjClassRowX> c;
    ComBSTR code;
    if (FAILED(classRow.As(c)) || FAILED(c->get_ClassCode(code.put())))
        return E_FAIL;
    const VARIANT key = TableKey(objStatic);
    LONG staticID = 0;
    // A number is taken as the id as it stands, without checking that the class has such a static.
    if (key.vt == VT_I4) {
        staticID = key.lVal;
    } else {
        ComPtr<IDispatch> attrRow;
        // A name is looked up among the attributes of the class found above, so the class code
        // must be known first.
        if (HRESULT hr = LookupIn<ObjAttrTableX>(attrRow, code.get(), objStatic); hr != S_OK)
            return hr;
        ComPtr<IObjAttrRowX> a;
        if (FAILED(attrRow.As(a)) || FAILED(a->get_ID(&staticID)))
            return E_FAIL;
    }
    QELLOBApp* app = AutomationApp();
    return RowOut<ObjStaticRangeRowX>(
        app ? app->metaDatabase().objStaticRange(code.ansi().c_str(), staticID) : nullptr, row);
}
