#pragma once
// The general page of a logical volume: the state-bearing General group, the
// host named in the volume's description, and "Goto Host", which asks the
// server for the host's object and the sheet's owner to show it. A host text
// "<system>/.../<drive>" names a VM drive (LookupVMPD with the drive and the
// first segment), any other text a disk volume by its serial (LookupDASD).
#include "CPgJob.h"
#include "ObjID.h"

struct tagMETHOD_PARAMS;

class CPgLogicalVolume : public CPgJob {
    DECLARE_DYNCREATE(CPgLogicalVolume)
public:
    enum : UINT { IDD = 477 };
    enum : int { IDC_HOST_NAME = 2502, IDC_GOTO_HOST = 2503 };

    // The server call a host text stands for; not valid for a text that
    // ends in "/" or whose first segment has no end.
    struct HostLookup {
        bool valid = false;
        const char* method = "";
        const char* classCode = "";
        QELString volume, host;
    };
    static HostLookup ParseHost(const QELString& text);

    CPgLogicalVolume();

    BOOL LoadPage() override;
    BOOL SavePage() override;
    // The host's id; null when there is none to find.
    ObjID FindHost();
    // "Goto Host": the host shown in the owner's view, or a message.
    void OnGotoHost();

protected:
    // Runs the lookup on the sheet's object; false when it did not run.
    virtual bool RunLookup(const HostLookup& lookup, tagMETHOD_PARAMS*& result);

private:
    QELString m_strHostName;
};
