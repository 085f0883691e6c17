/*
 * Shows one exception row in a read-only window whose layout is registered under the dialog's
 * template id. Opening puts neutral texts in the fields; after that each display message brings a
 * row pointer in lParam, which is held, partly refreshed and copied field by field as text. Alert
 * state and priority go through the static helpers of the alert list, so the vocabulary lookups
 * are done in one place.
 */
#include "CExceptionDetail.h"

#include "ListCellText.h"

#include "CExcpMsgListCtrl.h"
#include "CQELAttributePage.h"
#include "CountedRef.h"
#include "DialogTemplate.h"
#include "QELClientTreeObj.h"
#include "QELLOBObj.h"
#include "QELVField.h"

namespace {

// One row holds two columns, first the form and then the buttons, and each Begin needs its End.
// The first four fields are given no WS_TABSTOP, unlike those below them.
void Build(DialogTemplate& t)
{
    t.Caption("Exception Detail");
    t.BeginRow();
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Name:");
    t.Edit(CExceptionDetail::IDC_NAME, ES_READONLY);
    t.Static(IDC_STATIC, "Category:");
    t.Edit(CExceptionDetail::IDC_CATEGORY, ES_READONLY);
    t.Static(IDC_STATIC, "Alert State:");
    t.Edit(CExceptionDetail::IDC_ALERT_STATE, ES_READONLY);
    t.Static(IDC_STATIC, "Priority:");
    t.Edit(CExceptionDetail::IDC_PRIORITY, ES_READONLY);
    t.Static(IDC_STATIC, "&Occurrences:");
    t.Edit(CExceptionDetail::IDC_OCCURRENCES, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Date:");
    t.Edit(CExceptionDetail::IDC_DATE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Time:");
    t.Edit(CExceptionDetail::IDC_TIME, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Sequence Number:");
    t.Edit(CExceptionDetail::IDC_SEQUENCE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Description:");
    t.MultiLineEdit(CExceptionDetail::IDC_DESCRIPTION, WS_TABSTOP | ES_MULTILINE | ES_READONLY);
    t.End();
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(CExceptionDetail::IDC_HELP_BUTTON, "&Help");
    t.Button(CQELDetailDlg::IDC_NEXT, "&Next");
    t.Button(CQELDetailDlg::IDC_PREVIOUS, "&Previous");
    t.Stretch();
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(CExceptionDetail::IDD, &Build);

// A missing attribute gives an empty string, so the field is cleared and cannot keep the text of
// the row shown before.
QELString Text(const QELAttributeContainer& row, const char* attr)
{
    const QELVField* field = row.findAttribute(CQELAttributePage::AttrId(attr));
    return field ? field->asString() : QELString();
}

}  // namespace

CExceptionDetail::CExceptionDetail(UINT nNotifyID, CWnd* pParentWnd) : CQELDetailDlg(IDD, nNotifyID, pParentWnd)
{
    for (const char* name : {"EXCP_NAME", "EXCP_CD", "nEXCH", "DATE", "TIME", "SEQ_NO", "AlertState", "Priority", "Desc"})
        CQELAttributePage::AttrId(name);
}

CExceptionDetail::~CExceptionDetail() = default;

BOOL CExceptionDetail::OnInitDialog()
{
    CQELDetailDlg::OnInitDialog();
    SetDlgItemText(IDC_CATEGORY, "Unknown");
    for (int id : {IDC_NAME, IDC_ALERT_STATE, IDC_PRIORITY, IDC_OCCURRENCES, IDC_DATE, IDC_TIME, IDC_SEQUENCE,
                   IDC_DESCRIPTION})
        SetDlgItemText(id, "");
    return TRUE;
}

// lParam must hold a QELAttributeContainer pointer exactly: reinterpret_cast makes no base-class
// adjustment, so a sender has to convert a derived pointer before packing it. A null lParam
// returns FALSE before m_row or a field is set here.
LRESULT CExceptionDetail::OnDisplayNewData(WPARAM wParam, LPARAM lParam)
{
    CQELDetailDlg::OnDisplayNewData(wParam, lParam);
    auto* row = reinterpret_cast<QELAttributeContainer*>(lParam);
    if (!row) return FALSE;
    // Held for as long as it is shown.
    m_row = Counted(dynamic_cast<QELLOBObj*>(row));
    // The reload must come before the texts are set, or nEXCH would show the value the row came
    // with. A row without a client tree instance skips it and shows the count it already has.
    if (auto* obj = dynamic_cast<QELLOBObj*>(row))
        if (auto* instance = dynamic_cast<QELClientTreeObj*>(obj->instance()))
            instance->reloadAttributes(static_cast<unsigned long>(CQELAttributePage::AttrId("nEXCH")));
    SetDlgItemText(IDC_NAME, Text(*row, "EXCP_NAME"));
    SetDlgItemText(IDC_DESCRIPTION, Text(*row, "EXCP_CD"));
    // Kept as text by the server; shown in the user's forms.
    SetDlgItemText(IDC_TIME, ListCellText::StoredTimeText(Text(*row, "TIME")));
    SetDlgItemText(IDC_DATE, ListCellText::StoredDateText(Text(*row, "DATE")));
    SetDlgItemText(IDC_SEQUENCE, Text(*row, "SEQ_NO"));
    SetDlgItemText(IDC_OCCURRENCES, Text(*row, "nEXCH"));
    // A row without alert state is "Info" here for priority 5 only, though the list says "Info" for any priority.
    const uint32_t state = CExcpMsgListCtrl::NumberOf(*row, CQELAttributePage::AttrId("AlertState"));
    const uint32_t priority = CExcpMsgListCtrl::NumberOf(*row, CQELAttributePage::AttrId("Priority"));
    // With state 0, priority 5 gives "Info" and priority 3 gives "Unknown".
    SetDlgItemText(IDC_ALERT_STATE, CExcpMsgListCtrl::DetailAlertStateText(state, priority));
    SetDlgItemText(IDC_PRIORITY, CExcpMsgListCtrl::PriorityText(priority));
    return TRUE;
}
