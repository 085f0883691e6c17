#pragma once
// The "Attributes" page of a CICS aggregation folder: the state-bearing
// General group, and the folder's aggregation settings: a name pattern, a
// description pattern and the MAS types it takes (a mask over the values of
// the enumeration its "TypeMask" ranges over), with the aggregation priority
// and the last reorganisation shown only. A reload selects exactly the types
// that share a bit with the stored mask; a save writes the OR of the chosen
// types, and nothing when none is chosen. Only what changed is written.
#include "CPgJob.h"
#include "CQELEnumListCtrl.h"

class CPgCICSFolder : public CPgJob {
    DECLARE_DYNCREATE(CPgCICSFolder)
public:
    enum : UINT { IDD = 615 };
    enum : int {
        IDC_NAME_PATTERN = 2136, IDC_DESC_PATTERN = 2137, IDC_AGGR_PRIORITY = 2140, IDC_LAST_REORG = 2141,
        IDC_MAS_TYPES = 2382, IDC_REORGANIZE = 2320, FLAG_NAME_PATTERN = 4, FLAG_DESC_PATTERN = 5, FLAG_MAS_TYPES = 6
    };

    CPgCICSFolder();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    CQELEnumListCtrl& MasTypes() { return m_masTypes; }
    // The OR of the values of the chosen types; 0 when none is chosen.
    uint32_t ChosenMask() const;

private:
    CQELEnumListCtrl m_masTypes;
    bool m_loading = false;
};
