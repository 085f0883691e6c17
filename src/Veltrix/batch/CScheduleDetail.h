#pragma once
// The "Create Schedule" dialog: the layout of a schedule's source and
// entries. Schedules are kept nowhere yet, so it reads and writes nothing;
// its "OK" button (2055) is not the dialog's OK, and it closes through
// Cancel, Escape or Enter. OK, Add and Delete, which would keep or remove
// nothing, are greyed.
#include "CQELDialog.h"

class CScheduleDetail : public CQELDialog {
public:
    enum : UINT { IDD = 199 };
    enum : int { IDC_NAME = 2000, IDC_ENTRIES = 2164, IDC_ADD = 2048, IDC_DELETE = 4, IDC_DETAIL_OK = 2055 };
    explicit CScheduleDetail(CWnd* pParent = nullptr);
};
