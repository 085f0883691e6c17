#pragma once
// The general page of a CICS transaction: the state-bearing General group,
// the values discovered on the mainframe (name, class, program, TWA size,
// priority; never written), and the registration status, chosen from the
// enumeration "TranRegStatus" and written only when the operator chose one.
#include "BoundObjCB.h"
#include "CPgJob.h"
#include "CQELMetaDataCB.h"

class CPgTransaction : public CPgJob {
    DECLARE_DYNCREATE(CPgTransaction)
public:
    enum : UINT { IDD = 149 };
    enum : int {
        IDC_REG_STATUS = 2140, IDC_TNAME = 2189, IDC_TCLASS = 2190, IDC_PROGRAM = 2191, IDC_TWASIZE = 2192,
        IDC_TPRIORITY = 2193, FLAG_REG_STATUS = 4
    };

    CPgTransaction();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    BoundBox<CQELMetaDataCB>& RegStatusBox() { return m_cbRegStatus; }

private:
    BoundBox<CQELMetaDataCB> m_cbRegStatus;
};
