#pragma once
// The "Attributes" page of objects whose desired state the operator chooses
// (started tasks, IMS, DB2 and IDMS regions, business objects), and the base
// of the other state-bearing pages. Beside the General group it offers the
// desired states allowed for the object's type ("<type>/STCR-1/STTP") and
// writes a chosen state back as "<type>/STCR-1/STTP-<n>/T/State", only when
// the operator chose one.
#include "BoundObjCB.h"
#include "CQELAttributePage.h"
#include "DesiredStateCB.h"

class CPgJob : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgJob)
public:
    enum : UINT { IDD = 146 };
    enum : int { IDC_DESIRED_STATE_CB = 2357, FLAG_DESIRED_STATE = 3 };

    CPgJob();
    // For derived pages with their own template (built with the
    // desired-state box IDC_DESIRED_STATE_CB).
    explicit CPgJob(UINT nIDTemplate);

    // The link path of a state object of the type: "<code>/STCR-1/STTP-<n>/T/State".
    static QELString DesiredStatePath(const QELString& typeCode, uint32_t stateNumber);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    BoundBox<DesiredStateCB>& DesiredStateBox() { return m_cbDesiredState; }

protected:
    // The attribute of the type's state objects that the desired-state box shows.
    virtual const char* DesiredStateText() const { return "State"; }

private:
    QELString TypeCode() const;

    BoundBox<DesiredStateCB> m_cbDesiredState;
};
