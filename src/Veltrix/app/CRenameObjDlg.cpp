/*
 * Shows the old name read-only beside an editable copy and hands back the new one. OnOK strips
 * trailing blanks, refuses an empty name, stores the result and then lets the caller's m_rename
 * decide whether the dialog closes.
 */
#include "CRenameObjDlg.h"

#include <QLineEdit>

#include "DialogTemplate.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

void BuildRenameTemplate(DialogTemplate& t) {
    t.Caption("Rename");
    t.BeginRow();
    t.BeginForm();
    t.Static(IDC_STATIC, "&From:");
    t.Edit(IDC_RENAME_FROM, WS_TABSTOP | ES_READONLY)->setMinimumWidth(220);
    t.Static(IDC_STATIC, "&To:");
    t.Edit(IDC_RENAME_TO)->setMinimumWidth(220);
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Stretch();
    t.End();
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_RENAME_OBJ, &BuildRenameTemplate);

const StringTable::Entries s_strings{
    {IDS_OBJNAME_EMPTY, "Object name cannot be empty.  Please enter an object name."},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

CRenameObjDlg::CRenameObjDlg(CWnd* pParent) : CQELDialog(IDD_RENAME_OBJ, pParent, nullptr, nullptr) {}

BOOL CRenameObjDlg::OnInitDialog() {
    CQELDialog::OnInitDialog();
    SetDlgItemText(IDC_RENAME_FROM, m_strOldName);
    SetDlgItemText(IDC_RENAME_TO, m_strOldName);
    GotoDlgCtrl(GetDlgItem(IDC_RENAME_TO));  // with all its text selected
    return FALSE;
}

void CRenameObjDlg::OnOK() {
    // "Pump 1  " becomes "Pump 1" and a text of blanks alone becomes empty; blanks in front of a
    // name stay.
    QELString name = GetDlgItemText(IDC_RENAME_TO);
    while (!name.empty() && IsBlank(name.back())) name.pop_back();
    if (name.empty()) {
        MessageBox(LoadString(IDS_OBJNAME_EMPTY), QELString(), MB_OK);
        GotoDlgCtrl(GetDlgItem(IDC_RENAME_TO));
        return;
    }
    m_strNewName = name;
    // m_strNewName already holds the name here, so it is set after a refusal too, while the dialog
    // is still open. Without a callback OK just closes.
    if (m_rename && !m_rename(name)) {
        GotoDlgCtrl(GetDlgItem(IDC_RENAME_TO));
        return;
    }
    CQELDialog::OnOK();
}
