/*
 * Finds a link type by its code, converted to ANSI, and passes it to RowOut as a LinkTypeRowX;
 * without an application the row passed is null.
 */
#include "LinkTypeTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "LinkTypeRowX.h"
#include "MetaTableKey.h"

HRESULT LinkTypeTableX::Lookup(BSTR code, IDispatch** row)
{
    QELLOBApp* app = AutomationApp();
    CoTaskMemString text(CvtBSTRToAnsi(code));
    return RowOut<LinkTypeRowX>(app ? app->linkType(text) : nullptr, row);
}
