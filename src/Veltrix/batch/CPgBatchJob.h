#pragma once
// The "Attributes" page of batch jobs: the state-bearing page with the
// job's initiating and terminating priorities (0 to 100), each written only
// when it changed and the job has it.
#include "CPgJob.h"

class CPgBatchJob : public CPgJob {
    DECLARE_DYNCREATE(CPgBatchJob)
public:
    enum : UINT { IDD = 458 };
    enum : int { IDC_INITIATING = 2279, IDC_INITIATING_SPIN = 2325, IDC_TERMINATING = 2247, IDC_TERMINATING_SPIN = 2329 };
    CPgBatchJob();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

private:
    unsigned m_nInitiating = 0, m_nTerminating = 0;
    unsigned m_nLoadedInitiating = 0, m_nLoadedTerminating = 0;
};
