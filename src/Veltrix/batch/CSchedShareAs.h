#pragma once
// The "Object Schedule" dialog: the name to share a schedule under. It
// exchanges nothing with its controls; with schedules kept nowhere yet its
// OK is greyed and it closes through Cancel or Escape.
#include "CQELDialog.h"

class CSchedShareAs : public CQELDialog {
public:
    enum : UINT { IDD = 212 };
    enum : int { IDC_SHARE_NAME = 2178 };
    explicit CSchedShareAs(CWnd* pParent = nullptr);
};
