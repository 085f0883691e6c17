/*
 * Asks for the login by running a modal dialog and copying its fields to the caller. AskLogin
 * drives it: OnInitDialog fills in the name kept from last time, OnOK reads and checks the fields,
 * and the copies are made after the dialog has closed. The password stays in a member only for
 * that time and is overwritten afterwards, on cancel as well and again in the destructor.
 */
#include "CPasswordDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "CDataExchange.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "PromptService.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

constexpr int kMaxPassword = 250;

void BuildPasswordTemplate(DialogTemplate& t)
{
    t.Caption("Login");
    t.BeginColumn();
    t.Static(IDC_PASSWORD_PROMPT,
             "This program is password protected.  Please enter your username and password to continue.")
        ->setWordWrap(true);
    t.BeginForm();
    t.Static(IDC_STATIC, "&User Name:");
    t.Edit(IDC_USERNAME)->setMinimumWidth(240);
    t.Static(IDC_STATIC, "&Password:");
    t.Edit(IDC_PASSWORD, WS_TABSTOP | ES_PASSWORD)->setMaxLength(kMaxPassword);
    t.Static(IDC_STATIC, "&Authorization Authority:");
    t.Combo(IDC_LOGIN_AUTHORITY);
    t.End();
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.End();
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_PASSWORD, &BuildPasswordTemplate);

// Overwrites the characters before clearing, since clear alone leaves them in the buffer.
void Wipe(QELString& s)
{
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

}  // namespace

CPasswordDlg::CPasswordDlg(CWnd* pParent)
    : CQELDialog(IDD_PASSWORD, pParent, nullptr, nullptr), m_strAuthority(CVeltrixApp::kDefaultAuthority)
{
}

CPasswordDlg::~CPasswordDlg() { Wipe(m_strPassword); }

BOOL CPasswordDlg::AskLogin(QELString& user, QELString& password, QELString& authority, CWnd* owner)
{
    m_pParentWnd = owner;
    if (DoModal() != IDOK) {
        Wipe(m_strPassword);
        return FALSE;
    }
    user = m_strUserName;
    password = m_strPassword;
    authority = m_strAuthority;
    Wipe(m_strPassword);
    return TRUE;
}

BOOL CPasswordDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (app && app->GetUserRegKey()) {
        QELRegKey login(*app->GetUserRegKey(), "Login");
        QELString name;
        if (login.isValid() && login.GetValue("Username", name)) {
            m_strUserName = name;
            UpdateData(FALSE);
        }
    }
    SetWindowText(LoadString(IDS_APP_TITLE));
    if (!m_strUserName.empty()) {
        GotoDlgCtrl(GetDlgItem(IDC_PASSWORD));
        // FALSE tells the framework that the focus has been set here, in the password field.
        return FALSE;
    }
    return TRUE;
}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CQELDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    // The same limit as the edit field's, checked again when the text is taken.
    DDV_MaxChars(pDX, m_strPassword, kMaxPassword);
    DDX_Text(pDX, IDC_USERNAME, m_strUserName);
}

void CPasswordDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CVeltrixApp* app = CVeltrixApp::Instance();
    // A missing name keeps the dialog open; the password is left in its field so that only the
    // name has to be typed.
    if (m_strUserName.empty()) {
        MessageBeep(MB_OK);
        MessageBox("Please enter a valid username.", QELString(), MB_OK);
        if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_USERNAME)) {
            GotoDlgCtrl(edit);
            edit->selectAll();
        }
        return;
    }
    if (app && app->GetUserRegKey()) {
        // The name is kept once it passes the check, before the server has judged the login.
        QELRegKey login(*app->GetUserRegKey(), "Login", 1);
        if (login.isValid()) login.SetValue("Username", m_strUserName);
    }
    // The password field is emptied as soon as its text has been taken.
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_PASSWORD)) edit->clear();
    EndDialog(IDOK);
}
