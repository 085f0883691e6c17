#pragma once
// The "Attributes" page of batch cycles: the state-bearing page with the
// cycle's reorder delay (0 to 60 minutes) and whether its order is
// synchronised. Each is written only when it changed and the cycle has it.
#include "CPgJob.h"

class CPgBatchCycle : public CPgJob {
    DECLARE_DYNCREATE(CPgBatchCycle)
public:
    enum : UINT { IDD = 414 };
    enum : int { IDC_REORDER_DELAY = 2323, IDC_REORDER_SPIN = 2329, IDC_ORDER_SYNCED = 2285 };
    CPgBatchCycle();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

private:
    unsigned m_nDelay = 0, m_nLoadedDelay = 0;
    int m_bSynced = 0, m_bLoadedSynced = 0;
};
