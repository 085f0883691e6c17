/*
 * Shows one message row as read-only text. The layout is registered at start-up, opening resets
 * the fields, and each display message hands over a row pointer that is held by reference count
 * and copied into the fields. Attribute names are turned into ids by the running application at
 * each read. A row already on show is recognised by its address and left as it is.
 */
#include "CMessageDetail.h"

#include "ListCellText.h"
#include "CExcpMsgListCtrl.h"
#include "CountedRef.h"
#include "DialogTemplate.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "ResourceIds.h"

namespace {

void BuildMessageDetail(DialogTemplate& t)
{
    t.Caption("Message Detail");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Message:");
    t.Edit(IDC_MSGDETAIL_MESSAGE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "State:");
    t.Edit(IDC_MSGDETAIL_STATE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "Alert State:");
    t.Edit(IDC_MSGDETAIL_ALERT, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "Priority:");
    t.Edit(IDC_MSGDETAIL_PRIORITY, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Date:");
    t.Edit(IDC_MSGDETAIL_DATE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Time:");
    t.Edit(IDC_MSGDETAIL_TIME, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Sequence Number:");
    t.Edit(IDC_MSGDETAIL_SEQNO, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Description:");
    t.MultiLineEdit(IDC_MSGDETAIL_DESCRIPTION, WS_TABSTOP | ES_MULTILINE | ES_READONLY);
    t.End();
    t.BeginRow();
    t.Button(CQELDetailDlg::IDC_PREVIOUS, "&Previous");
    t.Button(CQELDetailDlg::IDC_NEXT, "&Next");
    t.Stretch();
    t.Button(IDC_MSGDETAIL_HELP, "&Help");
    t.Button(IDOK, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_MESSAGE_DETAIL, &BuildMessageDetail);

// Answers kNoID while there is no application object to ask.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

}  // namespace

const QELAttributeContainer* CMessageDetail::Shown() const { return m_shown.get(); }

CMessageDetail::CMessageDetail(UINT nNotifyID, CWnd* pParent) : CQELDetailDlg(IDD_MESSAGE_DETAIL, nNotifyID, pParent) {}

BOOL CMessageDetail::OnInitDialog()
{
    CQELDetailDlg::OnInitDialog();
    for (int id : {IDC_MSGDETAIL_MESSAGE, IDC_MSGDETAIL_ALERT, IDC_MSGDETAIL_PRIORITY, IDC_MSGDETAIL_DATE,
                   IDC_MSGDETAIL_TIME, IDC_MSGDETAIL_SEQNO, IDC_MSGDETAIL_DESCRIPTION})
        SetDlgItemText(id, QELString());
    SetDlgItemText(IDC_MSGDETAIL_STATE, "Unknown");
    return TRUE;
}

LRESULT CMessageDetail::OnDisplayNewData(WPARAM wParam, LPARAM lParam)
{
    // The base call comes first in the test, so it runs for a null lParam as well; if either part
    // fails, no field is written here.
    if (!CQELDetailDlg::OnDisplayNewData(wParam, lParam) || !lParam) return FALSE;
    const auto* row = reinterpret_cast<const QELAttributeContainer*>(lParam);
    // Comparing addresses is enough because m_shown keeps the shown row alive, so its address
    // cannot pass to a new object. Sending the same row again therefore does not reread its
    // values. A row that is not a QELLOBObj leaves m_shown null and is filled in each time.
    if (row == Shown()) return TRUE;
    m_shown = Counted(dynamic_cast<QELLOBObj*>(const_cast<QELAttributeContainer*>(row)));
    // Stays in scope until the function returns, so it spans the attribute reads and the
    // vocabulary lookups for state and priority.
    QELLOBAppLock lock;
    // Missing and null attributes both give an empty text, which overwrites what the previous row
    // left.
    auto text = [row](const char* name) {
        const QELVField* f = row->findAttribute(AttrId(name));
        return f && !f->isNull() ? f->asString() : QELString();
    };
    SetDlgItemText(IDC_MSGDETAIL_DESCRIPTION, text("REASON_CD"));
    SetDlgItemText(IDC_MSGDETAIL_TIME, ListCellText::StoredTimeText(text("TIME")));
    SetDlgItemText(IDC_MSGDETAIL_DATE, ListCellText::StoredDateText(text("DATE")));
    SetDlgItemText(IDC_MSGDETAIL_SEQNO, text("SEQ_NO"));
    SetDlgItemText(IDC_MSGDETAIL_STATE, text("STATE"));
    SetDlgItemText(IDC_MSGDETAIL_MESSAGE, text("MESSAGE"));
    // The priority as the list shows it; without alert state "Info" for priority 5 only.
    const uint32_t alert = CExcpMsgListCtrl::NumberOf(*row, AttrId("AlertState"));
    const uint32_t priority = CExcpMsgListCtrl::NumberOf(*row, AttrId("Priority"));
    SetDlgItemText(IDC_MSGDETAIL_ALERT, CExcpMsgListCtrl::DetailAlertStateText(alert, priority));
    SetDlgItemText(IDC_MSGDETAIL_PRIORITY, CExcpMsgListCtrl::PriorityText(priority));
    return TRUE;
}
