#include "AttrTypeTableX.h"

#include "AttrTypeRowX.h"
#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"

HRESULT AttrTypeTableX::Lookup(VARIANT key, IDispatch** row)
{
    // A text: the type of that name; a number: the type whose id is its low 16 bits.
    QELLOBApp* app = AutomationApp();
    const VARIANT k = TableKey(key);
    if (!app || (k.vt != VT_BSTR && k.vt != VT_I4))
        return RowOut<AttrTypeRowX, AttrTypeRow>(nullptr, row);
    if (k.vt == VT_BSTR) {
        CoTaskMemString name(CvtBSTRToAnsi(k.bstrVal));
        return RowOut<AttrTypeRowX>(app->attrType(0, name), row);
    }
    return RowOut<AttrTypeRowX>(app->attrType(static_cast<uint16_t>(k.lVal), nullptr), row);
}
