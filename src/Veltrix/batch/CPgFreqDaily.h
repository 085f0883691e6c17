#pragma once
// The frequency form of a daily task: every N days (1 to 365).
#include "CQELDlgPage.h"

class CPgFreqDaily : public CQELDlgPage {
public:
    enum : UINT { IDD = 447 };
    enum : int { IDC_DAYS = 2462, IDC_DAYS_SPIN = 2446 };
    explicit CPgFreqDaily(CWnd* pParent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL LoadFromObj(RPQELLOBObj& obj) override;
    bool SaveToObj(QELVFieldV& fields) override;
    void SetFocusFirst() override;

private:
    unsigned m_nDays = 1;
};
