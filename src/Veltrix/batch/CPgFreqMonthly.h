#pragma once
// The frequency form of a monthly task: day D of every M months (D 1 to
// 31; a month with fewer days runs on its last day), or a relative day
// ("the last Friday") of every R months, R and M 1 to 12. It alone writes
// a monthly task's frequency type: 16 for the day, 32 for the relative day.
#include "BoundObjCB.h"
#include "CQELDlgPage.h"
#include "CQELMetaDataCB.h"

class CPgFreqMonthly : public CQELDlgPage {
public:
    enum : UINT { IDD = 449 };
    enum : int {
        IDC_MODE_DAY = 2434, IDC_MODE_RELATIVE = 2443,
        IDC_DAY = 2461, IDC_DAY_SPIN = 2445, IDC_DAY_OF = 2450, IDC_MONTHS = 2463, IDC_MONTHS_SPIN = 2447,
        IDC_MONTHS_LABEL = 2451,
        IDC_RELATIVE = 2412, IDC_KIND = 2413, IDC_REL_OF = 2452, IDC_REL_MONTHS = 2464, IDC_REL_MONTHS_SPIN = 2448,
        IDC_REL_MONTHS_LABEL = 2453
    };
    explicit CPgFreqMonthly(CWnd* pParent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL LoadFromObj(RPQELLOBObj& obj) override;
    bool SaveToObj(QELVFieldV& fields) override;
    void SetFocusFirst() override;
    void EnableControls(int key, const CtrlKeyEntry* entries, UINT count, BOOL bEnable) override;

    // 0 day of the month, 1 relative day.
    void SetMode(int mode);
    int Mode() const { return IsDlgButtonChecked(IDC_MODE_RELATIVE) ? 1 : 0; }
    BoundBox<CQELMetaDataCB>& RelativeBox() { return m_cbRelative; }
    BoundBox<CQELMetaDataCB>& KindBox() { return m_cbKind; }

private:
    unsigned m_nDay = 1, m_nMonths = 1, m_nRelMonths = 1;
    BoundBox<CQELMetaDataCB> m_cbRelative, m_cbKind;
};
