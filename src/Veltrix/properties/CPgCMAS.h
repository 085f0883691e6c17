#pragma once
// The "Attributes" page of a CMAS region: the state-bearing General group,
// its system (the physical parent, with a "GOTO" button), APPLID and job
// name, shown only and never written, and the CICSPlexes that use it; a
// double click on one asks the sheet's owner to show it. A CMAS without a
// physical parent shows no system and the button stays disabled.
#include <vector>

#include "CPgJob.h"
#include "ObjID.h"

class CPgCMAS : public CPgJob {
    DECLARE_DYNCREATE(CPgCMAS)
public:
    enum : UINT { IDD = 616 };
    enum : int { IDC_SYSTEM_NAME = 2136, IDC_APPLID = 2137, IDC_JOB_NAME = 2140, IDC_CICSPLEXES = 2655, IDC_GOTO = 2321 };

    CPgCMAS();

    BOOL LoadPage() override;
    // The CICSPlexes listed, in list order.
    const std::vector<ObjID>& CICSPlexes() const { return m_plexes; }
    const ObjID& SystemTarget() const { return m_system; }
    void GoToCICSPlex(int row);

private:
    void LoadCICSPlexes(QELLOBObj& obj);

    ObjID m_system;
    std::vector<ObjID> m_plexes;
};
