#pragma once
// The login dialog: user name, password (at most 250 characters) and the
// login authority, which no server offers here and which is passed on as
// "<No Login Authorities Defined>". The last confirmed user name is kept
// in the user's "Login" key and filled in next time, with the focus in the
// password field.
#include "CQELDialog.h"

class CPasswordDlg : public CQELDialog {
public:
    explicit CPasswordDlg(CWnd* pParent = nullptr);
    ~CPasswordDlg() override;

    // Shows the dialog; on OK copies the three texts and answers TRUE, else
    // FALSE with the outputs unchanged.
    BOOL AskLogin(QELString& user, QELString& password, QELString& authority, CWnd* owner);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    QELString m_strPassword;
    QELString m_strUserName;
    QELString m_strAuthority;
};
