/*
 * Hands the hosted control a short text built from the sheet's object, as the BSTR of its default
 * property.
 */
#include "CPgTickets.h"

#include "Bstr.h"
#include "ObjMacros.h"
#include "PromptService.h"
#include "TicketControl.h"

IMPLEMENT_DYNCREATE(CPgTickets, CPgActiveXControl)

CPgTickets::CPgTickets() : CPgActiveXControl(QELString(), TicketControl::ProgId()) {}

void CPgTickets::HandOverObject()
{
    QELLOBObj* obj = GetSheetObj();
    QELString text;
    if (!obj || !SubstituteObjMacros(obj, text, kTextTemplate, 0)) return;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = AnsiToBstr(text.c_str());
    Control().PutDefault(value);
    VariantClear(&value);
}

BOOL CPgTickets::SavePage()
{
    CWaitCursor wait;
    // Names CQELPropertyPage directly, past the parent class, so no save step of CPgActiveXControl
    // runs.
    const BOOL result = CQELPropertyPage::SavePage();
    SetPageModified(FALSE);
    return result;
}
