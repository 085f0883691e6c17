#pragma once
// The "Schedule" page: the schedules an object is operated on and its
// schedule or calendar. Schedules are kept nowhere yet: the lists stay
// empty and the page reads and writes nothing; "New..." and "Modify..."
// open the "Create Schedule" dialog, "Share As..." the "Object Schedule" one.
#include "CQELPropertyPage.h"

class CPgSchedule : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgSchedule)
public:
    enum : UINT { IDD = 211 };
    enum : int { IDC_OPERATING = 2089, IDC_SCHEDULES = 2088, IDC_NEW = 2007, IDC_MODIFY = 2009, IDC_DELETE = 4,
                 IDC_SHARE_AS = 2049 };
    CPgSchedule();
    BOOL OnInitDialog() override;
};
