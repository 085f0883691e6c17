#pragma once
// The "Shared Schedules" dialog of the line-of-business views: the shared
// schedules with the objects and calendars of the chosen one. Schedules
// are kept nowhere yet: the lists stay empty; "New..." and "Modify..."
// open the "Create Schedule" dialog; "Delete", with nothing to delete, is
// greyed.
#include "CQELDialog.h"

class CSchedules : public CQELDialog {
public:
    enum : UINT { IDD = 198 };
    enum : int { IDC_SCHEDULES = 2109, IDC_NEW = 2110, IDC_MODIFY = 2111, IDC_DELETE = 2112, IDC_OBJECTS = 1908,
                 IDC_CALENDARS = 1909 };
    explicit CSchedules(CWnd* pParent = nullptr);
};
