#pragma once
// The "Object Schedule" dialog: the name to share a schedule under. It
// exchanges nothing with its controls.
#include "CQELDialog.h"

class CSchedShareAs : public CQELDialog {
public:
    enum : UINT { IDD = 212 };
    enum : int { IDC_SHARE_NAME = 2178 };
    explicit CSchedShareAs(CWnd* pParent = nullptr);
};
