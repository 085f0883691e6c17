/*
 * Runs the dialog that names a new view. A template builder registered under IDD_NEW_LOB lays out
 * the controls, and the edit's change handler switches OK on and off. OnOK reads the field into
 * m_strViewName through DoDataExchange and closes the dialog once the name is accepted.
 */
#include "CNewLob.h"

#include <QPushButton>

#include "CDataExchange.h"
#include "DialogTemplate.h"
#include "PromptService.h"
#include "ResourceIds.h"

namespace {

void BuildNewLob(DialogTemplate& t)
{
    t.Caption("New LOB View");
    t.BeginRow();
    t.BeginColumn();
    t.Static(IDC_STATIC,
             "Enter the name of your new Line of Business View (LOB) and click 'OK' to create your new view.\n\n"
             "Once the new view is created, use the drag-and-drop features of Quillon to add objects to your new view.");
    t.BeginForm();
    t.Static(IDC_STATIC, "&View Name:");
    t.Edit(IDC_NEWLOB_NAME);
    t.End();
    t.Stretch();
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Stretch();
    t.End();
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_NEW_LOB, &BuildNewLob);

}  // namespace

const tagHELPTOPIC_ENTRY CNewLob::m_HelpTopicEntries[] = {{IDC_NEWLOB_NAME, 4661}, {0, 0}};
const tagHELPTOPIC_MAP CNewLob::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, CNewLob::m_HelpTopicEntries};

CNewLob::CNewLob(CWnd* pParent) : CQELDialog(static_cast<UINT>(IDD_NEW_LOB), pParent, nullptr, nullptr)
{
    AddNotifyHandler(IDC_NEWLOB_NAME, EN_CHANGE,
                     [this] { EnableDlgItem(IDOK, GetDlgItemText(IDC_NEWLOB_NAME).empty() ? FALSE : TRUE); });
}

void CNewLob::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_NEWLOB_NAME, m_strViewName); }

BOOL CNewLob::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    // The change handler runs on edits, so the button's first state, for a field still empty, is
    // set here.
    EnableDlgItem(IDOK, FALSE);
    return TRUE;
}

void CNewLob::OnOK()
{
    CWaitCursor wait;
    // UpdateData(TRUE) fills m_strViewName through DoDataExchange; the checks below would
    // otherwise see the old name.
    if (!UpdateData(TRUE)) return;
    if (m_strViewName.empty()) {
        MessageBeep(MB_OK);
        if (QWidget* edit = GetDlgItem(IDC_NEWLOB_NAME)) edit->setFocus();
        return;
    }
    // An unset m_create counts as acceptance. When it returns false, the focus goes back to the
    // name and EndDialog is not reached.
    if (m_create && !m_create(m_strViewName)) {
        if (QWidget* edit = GetDlgItem(IDC_NEWLOB_NAME)) edit->setFocus();
        return;
    }
    EndDialog(IDOK);
}
