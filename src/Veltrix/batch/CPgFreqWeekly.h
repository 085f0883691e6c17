#pragma once
// The frequency form of a weekly task: every N weeks (1 to 52) on the
// checked days, written as a day mask (Sunday 1, Monday 2 ... Saturday 64).
// A week without a checked day is refused with a message.
#include "CQELDlgPage.h"

class CPgFreqWeekly : public CQELDlgPage {
public:
    enum : UINT { IDD = 448 };
    enum : int {
        IDC_WEEKS = 2465, IDC_WEEKS_SPIN = 2449,
        IDC_MON = 2416, IDC_TUE = 2420, IDC_WED = 2421, IDC_THU = 2419, IDC_FRI = 2415, IDC_SAT = 2417, IDC_SUN = 2418
    };
    explicit CPgFreqWeekly(CWnd* pParent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL LoadFromObj(RPQELLOBObj& obj) override;
    bool SaveToObj(QELVFieldV& fields) override;
    void SetFocusFirst() override;

    // The mask of the checked days.
    int32_t DayMask() const;

private:
    unsigned m_nWeeks = 1;
};
