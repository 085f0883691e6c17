/*
 * Finds a parameter type by its name, converted to ANSI, and passes it to RowOut as a
 * MethodParamTypeRowX, or a null row without an application.
 */
#include "MethodParamTypeTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "MethodParamTypeRowX.h"

HRESULT MethodParamTypeTableX::Lookup(BSTR name, IDispatch** row)
{
    QELLOBApp* app = AutomationApp();
    CoTaskMemString text(CvtBSTRToAnsi(name));
    return RowOut<MethodParamTypeRowX>(app ? app->methodParamType(text) : nullptr, row);
}
