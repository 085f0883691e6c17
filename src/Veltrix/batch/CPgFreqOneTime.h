#pragma once
// The frequency form of a one-time task: the day and the time it runs.
// It writes the task's start date and time, and an end of 99991231 235959.
#include "CQELDlgPage.h"

class CPgFreqOneTime : public CQELDlgPage {
public:
    enum : UINT { IDD = 445 };
    enum : int { IDC_ON_DATE = 2427, IDC_AT_TIME = 2424 };
    explicit CPgFreqOneTime(CWnd* pParent);

    BOOL OnInitDialog() override;
    BOOL LoadFromObj(RPQELLOBObj& obj) override;
    bool SaveToObj(QELVFieldV& fields) override;
};
