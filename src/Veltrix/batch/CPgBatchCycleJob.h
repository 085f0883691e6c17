#pragma once
// The "Attributes" page of a cycle's job entry: its name and desired state
// (written only when changed), its current state and its start and stop
// times (shown only, in locked date-time fields). Opened to create a job,
// it takes a name only and creates the job under the sheet's parent object
// on OK or Apply, once; OK is offered only while there is a name. A save
// that is refused in part says what was kept and keeps the sheet open.
// Made with Shift and Ctrl held, the name is read-only and the sheet's
// caption shows the job's id.
#include <QDateTime>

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
    // The help topics of the page's controls.
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

private:
    void OnNameChanged();
    // OK (or Create) is offered only with a name.
    void EnableOK();
    // Creates the job under the sheet's parent; false after a refusal, which is shown.
    bool CreateJob();

    QELString m_strName, m_strLoadedName, m_strState;
    QDateTime m_start, m_stop;
    uint32_t m_nLoadedDesired = 0;
    BoundBox<DesiredStateCB> m_cbDesired;
    QELString m_strBaseCaption;
    bool m_bCaptionKnown = false;
    bool m_bCreated = false;
};
