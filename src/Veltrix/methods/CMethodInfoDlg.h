#pragma once
// The help of a server method: its display name as the caption, its
// description, and every parameter (inputs and outputs) with its
// description, all from the meta database. Changes nothing.
#include "CDialog.h"
#include "CListCtrl.h"

struct MethodRow;

class CMethodInfoDlg : public CDialog {
public:
    // The method row is not owned.
    CMethodInfoDlg(const MethodRow* method, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    CListCtrl& ParamList() { return m_params; }

private:
    const MethodRow* m_pMethod;
    CListCtrl m_params;
};
