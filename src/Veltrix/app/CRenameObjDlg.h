#pragma once
// Asks the operator for the new name of an object. The caller sets the old
// name before showing the dialog and reads the new name after OK.
#include "CQELDialog.h"

class CRenameObjDlg : public CQELDialog {
public:
    explicit CRenameObjDlg(CWnd* pParent = nullptr);

    QELString m_strOldName;
    QELString m_strNewName;   // valid after OK

    BOOL OnInitDialog() override;
    void OnOK() override;
};
