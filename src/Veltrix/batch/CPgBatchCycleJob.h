#pragma once
// The "Attributes" page of a cycle's job entry: its name and desired state
// (written only when changed), its current state and its start and stop
// times (shown only). Opened to create a job, it creates it under the
// sheet's parent object. A save that is refused in part says what was kept
// and keeps the sheet open.
#include "BoundObjCB.h"
#include "CQELPropertyPage.h"
#include "DesiredStateCB.h"
#include "QELString.h"

class CPgBatchCycleJob : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgBatchCycleJob)
public:
    enum : UINT { IDD = 413 };
    enum : int { IDC_NAME = 2135, IDC_CURRENT_STATE = 2186, IDC_DESIRED_STATE = 2357, IDC_START = 2370, IDC_STOP = 2390 };
    CPgBatchCycleJob();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

private:
    QELString m_strName, m_strLoadedName, m_strState;
    uint32_t m_nLoadedDesired = 0;
    BoundBox<DesiredStateCB> m_cbDesired;
};
