/*
 * Finds an enumeration by name or id and wraps it in a row object; selection ignores its key and
 * returns the table itself.
 */
#include "EnumerationTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "EnumerationRowX.h"
#include "MetaTableKey.h"

HRESULT EnumerationTableX::Lookup(VARIANT key, IDispatch** row)
{
    // A text: the enumeration of that name; a number: of that id (all 32 bits).
    QELLOBApp* app = AutomationApp();
    const VARIANT k = TableKey(key);
    // Other key types take the same path as a missing application. The row type is spelled out
    // because nullptr gives the template nothing to deduce it from.
    if (!app || (k.vt != VT_BSTR && k.vt != VT_I4))
        return RowOut<EnumerationRowX, EnumerationRow>(nullptr, row);
    if (k.vt == VT_BSTR) {
        CoTaskMemString name(CvtBSTRToAnsi(k.bstrVal));
        return RowOut<EnumerationRowX>(app->metaDatabase().enumeration(static_cast<const char*>(name)), row);
    }
    return RowOut<EnumerationRowX>(app->metaDatabase().enumeration(static_cast<int32_t>(k.lVal)), row);
}

HRESULT EnumerationTableX::Select(VARIANT, IDispatch** rows) { return SelfOut(rows); }
