#pragma once
// Asks the operator for the new name of an object. The caller sets the old
// name before showing the dialog and reads the new name after OK. With a
// rename call set, OK renames: a refused rename keeps the dialog open with
// the name typed.
#include <functional>

#include "CQELDialog.h"

class CRenameObjDlg : public CQELDialog {
public:
    explicit CRenameObjDlg(CWnd* pParent = nullptr);

    QELString m_strOldName;
    QELString m_strNewName;   // valid after OK
    // Renames to the name typed (after the caller's report of a refusal);
    // false keeps the dialog open.
    std::function<bool(const QELString& newName)> m_rename;

    BOOL OnInitDialog() override;
    void OnOK() override;
};
