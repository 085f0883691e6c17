/*
 * Finds one class by code, number or name and wraps it as a row object. A missing application or
 * an unsuitable key takes the same way out as a class not found: a null row given to RowOut.
 */
#include "ObjClassTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "ObjClassRowX.h"

HRESULT ObjClassTableX::Lookup(VARIANT key, IDispatch** row)
{
    // A text: the class of that code; a number: the class whose number is its low 16 bits.
    QELLOBApp* app = AutomationApp();
    const VARIANT k = TableKey(key);
    if (!app || (k.vt != VT_BSTR && k.vt != VT_I4))
        return RowOut<ObjClassRowX, ObjClassRow>(nullptr, row);
    if (k.vt == VT_BSTR) {
        CoTaskMemString code(CvtBSTRToAnsi(k.bstrVal));
        return RowOut<ObjClassRowX>(app->objClass(static_cast<const char*>(code)), row);
    }
    // The cast drops the high bits, so 65541 finds class 5 and -1 finds class 65535.
    return RowOut<ObjClassRowX>(app->objClass(static_cast<uint16_t>(k.lVal)), row);
}

HRESULT ObjClassTableX::LookupByName(BSTR name, IDispatch** row)
{
    QELLOBApp* app = AutomationApp();
    CoTaskMemString text(CvtBSTRToAnsi(name));
    const ObjClassRow* found = nullptr;
    if (app) {
        auto classes = app->objClassIterator();
        // Walks the classes in iterator order and stops at the first whose name is equal; a null
        // converted text matches none.
        while (const ObjClassRow* c = classes())
            if (text && c->name == text.get()) {
                found = c;
                break;
            }
    }
    return RowOut<ObjClassRowX>(found, row);
}
