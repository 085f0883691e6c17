#pragma once
// The "Attributes" page of a CICS region: the state-bearing General group,
// the region's file counts, its start-up and shut-down delays (0 to 720
// minutes) and its MAS type, which an operator with the right to modify
// objects may change, and the CICSPlex and host system the region belongs
// to, each with a "GOTO" button that asks the sheet's owner to show it. The
// parents come from the server's "FindParentLinks"; a failure there is
// shown once and the rest of the page stays. Only what the operator changed
// is written, and a delay out of range is refused before anything is written.
#include <functional>

#include "CBitmapButton.h"
#include "CPgJob.h"
#include "CQELMetaDataCB.h"
#include "CSpinButtonCtrl.h"
#include "ObjID.h"

class QELMethodParam;

class CPgCICS : public CPgJob {
    DECLARE_DYNCREATE(CPgCICS)
public:
    enum : UINT { IDD = 340 };
    enum : int {
        IDC_STARTUP_DELAY = 2324, IDC_STARTUP_SPIN = 2326, IDC_SHUTDOWN_DELAY = 2328, IDC_SHUTDOWN_SPIN = 2330,
        IDC_UNAVAILABLE = 2283, IDC_REGISTERED = 2250, IDC_UNREGISTERED = 2251, IDC_CICSPLEX = 2279,
        IDC_HOST_SYSTEM = 2280, IDC_MAS_TYPE = 2355, IDC_GOTO_CICSPLEX = 2320, IDC_GOTO_HOST = 2321,
        FLAG_STARTUP = 4, FLAG_SHUTDOWN = 5, FLAG_MAS_TYPE = 6
    };
    static constexpr uint32_t kMaxDelay = 720;

    // What the parent rows of a region say: the CICSPlex's name and the
    // object the CICSPlex button goes to (the region's folder), and the
    // host's name and object.
    struct Parents {
        QELString plexName, hostName;
        ObjID plexTarget, hostTarget;
    };
    // Reads the rows of "FindParentLinks" (link type, parent class code,
    // class number, object number, -, child class number, object number,
    // parent name); later rows overwrite earlier ones.
    static Parents ReadParents(const QELMethodParam& rows, const ObjID& region);

    CPgCICS();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    BoundBox<CQELMetaDataCB>& MasTypeBox() { return m_cbMasType; }
    const Parents& ParentsShown() const { return m_parents; }
    CBitmapButton& GotoCICSPlexButton() { return m_gotoPlex; }
    CBitmapButton& GotoHostButton() { return m_gotoHost; }

private:
    void LoadParents(QELLOBObj& obj);
    void GoTo(const ObjID& target);

    BoundBox<CQELMetaDataCB> m_cbMasType;
    CSpinButtonCtrl m_spinStartup, m_spinShutdown;
    Parents m_parents;
    CBitmapButton m_gotoPlex, m_gotoHost;
};
