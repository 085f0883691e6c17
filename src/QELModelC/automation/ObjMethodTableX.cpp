/*
 * Finds the methods of classes, choosing the kind of search by the type of the key.
 */
#include "ObjMethodTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "ObjMethodRowX.h"

// The result is cleared before the key is looked at, so the error returns leave null in it.
HRESULT ObjMethodTableX::Select(VARIANT key, IDispatch** rows)
{
    // Nothing: the table; a number: the classes that offer that method; a
    // text: the methods of that class.
    if (rows)
        *rows = nullptr;
    QELLOBApp* app = AutomationApp();
    switch (key.vt) {
    case VT_EMPTY: return SelfOut(rows);
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_I1: {
        // Converts the by-value copy in place, so the caller's variant stays as it was. A fraction
        // is rounded: 2.6 asks for method 3.
        if (FAILED(VariantChangeType(&key, &key, 0, VT_I4)) || !app)
            return E_INVALIDARG;
        return RowsOut<ObjMethodRowX>(app->objMethodIterator("", key.lVal), rows);
    }
    case VT_BSTR: {
        if (!app)
            return E_INVALIDARG;
        CoTaskMemString cid(CvtBSTRToAnsi(key.bstrVal));
        // The -1 stands in the place of the method number and leaves the method open.
        return RowsOut<ObjMethodRowX>(app->objMethodIterator(cid, -1), rows);
    }
    // Script clients may pass a variable by reference; the variant it points to is then judged by
    // the same rules.
    case VT_BYREF | VT_VARIANT: return key.pvarVal ? Select(*key.pvarVal, rows) : E_INVALIDARG;
    default: return E_INVALIDARG;
    }
}

HRESULT ObjMethodTableX::Lookup(BSTR classCode, LONG methodID, IDispatch** row)
{
    QELLOBApp* app = AutomationApp();
    CoTaskMemString cid(CvtBSTRToAnsi(classCode));
    return RowOut<ObjMethodRowX>(app ? app->objMethod(cid, methodID) : nullptr, row);
}
