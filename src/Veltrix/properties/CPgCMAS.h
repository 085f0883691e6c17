#pragma once
// The "Attributes" page of a CMAS region: the state-bearing General group,
// its system (the physical parent, with a "GOTO" button), APPLID and job
// name, shown only and never written, and the CICSPlexes that use it in a
// grid whose Go To buttons ask the sheet's owner to show one. A CMAS without
// a physical parent shows no system and the button stays disabled.
#include <vector>

#include "CBitmapButton.h"
#include "CCICSPlexGridWnd.h"
#include "CPgJob.h"
#include "ObjID.h"

class CPgCMAS : public CPgJob {
    DECLARE_DYNCREATE(CPgCMAS)
public:
    enum : UINT { IDD = 616 };
    enum : int { IDC_SYSTEM_NAME = 2136, IDC_APPLID = 2137, IDC_JOB_NAME = 2140, IDC_CICSPLEXES = 2655, IDC_GOTO = 2321 };

    CPgCMAS();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    // The CICSPlexes listed, in grid order.
    std::vector<ObjID> CICSPlexes() const;
    CCICSPlexGridWnd& Grid() { return m_grid; }
    const ObjID& SystemTarget() const { return m_system; }
    CBitmapButton& GotoButton() { return m_goto; }
    // The Go To of the grid's row (from 0).
    void GoToCICSPlex(int row);

private:
    void LoadCICSPlexes(QELLOBObj& obj);

    ObjID m_system;
    CBitmapButton m_goto;
    CCICSPlexGridWnd m_grid;
};
