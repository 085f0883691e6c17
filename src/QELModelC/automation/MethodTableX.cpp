#include "MethodTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "MethodRowX.h"

HRESULT MethodTableX::Lookup(VARIANT key, IDispatch** row)
{
    // A text: the method of that name; a number: the method whose id is its low 16 bits.
    QELLOBApp* app = AutomationApp();
    const VARIANT k = TableKey(key);
    if (!app || (k.vt != VT_BSTR && k.vt != VT_I4))
        return RowOut<MethodRowX, MethodRow>(nullptr, row);
    if (k.vt == VT_BSTR) {
        CoTaskMemString name(CvtBSTRToAnsi(k.bstrVal));
        return RowOut<MethodRowX>(app->method(static_cast<const char*>(name)), row);
    }
    return RowOut<MethodRowX>(app->method(static_cast<int32_t>(static_cast<uint16_t>(k.lVal))), row);
}
