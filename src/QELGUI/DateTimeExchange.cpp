#include "DateTimeExchange.h"

#include "CQELDateTimePicker.h"
#include "CWnd.h"
#include "DateTimePickerWidget.h"
#include "SGSDateTimeCtrl.h"

void DDX_QELDateTimePicker(CDataExchange* pDX, int nIDC, QELSystemTime& value)
{
    if (!pDX || !pDX->m_pDlgWnd || !pDX->m_pDlgWnd->GetDlgItem(nIDC)) return;
    auto* picker = dynamic_cast<DateTimePickerWidget*>(pDX->PrepareEditCtrl(nIDC));
    if (!picker) return;
    if (pDX->m_bSaveAndValidate)
        CQELDateTimePicker::GetSystemTime(picker, value);
    else
        CQELDateTimePicker::SetSystemTime(picker, value, GDT_VALID);
}

void DDX_SGSDateTime(CDataExchange* pDX, int nIDC, QDateTime& value)
{
    if (!pDX || !pDX->m_pDlgWnd || !pDX->m_pDlgWnd->GetDlgItem(nIDC)) return;
    auto* ctrl = dynamic_cast<SGSDateTimeCtrl*>(pDX->PrepareCtrl(nIDC));
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate) value = ctrl->GetProperty(SGSDateTimeCtrl::Value).toDateTime();
    else ctrl->SetProperty(SGSDateTimeCtrl::Value, value);
}
