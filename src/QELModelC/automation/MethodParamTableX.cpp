#include "MethodParamTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "MethodParamRowX.h"

HRESULT MethodParamTableX::Select(LONG methodID, IDispatch** rows)
{
    QELLOBApp* app = AutomationApp();
    if (methodID == 0 || !app)
        return SelfOut(rows);
    return RowsOut<MethodParamRowX>(app->methodParamIterator(methodID), rows);
}

HRESULT MethodParamTableX::Lookup(LONG methodID, VARIANT key, IDispatch** row)
{
    // A text: the parameter of that name; a number: the one at the position
    // given by its low 16 bits as a signed value.
    QELLOBApp* app = AutomationApp();
    const VARIANT k = TableKey(key);
    if (!app || (k.vt != VT_BSTR && k.vt != VT_I4))
        return RowOut<MethodParamRowX, MethodParamRow>(nullptr, row);
    if (k.vt == VT_BSTR) {
        CoTaskMemString name(CvtBSTRToAnsi(k.bstrVal));
        return RowOut<MethodParamRowX>(app->methodParam(methodID, static_cast<const char*>(name)), row);
    }
    return RowOut<MethodParamRowX>(app->methodParam(methodID, static_cast<int16_t>(k.lVal)), row);
}
