#pragma once
// "Reclassify Object(s)": the class an address space is to be given (the
// kinds of "MJOB" with a flag other than 0x100) and the host system it is
// to run on, one of the operating systems of the complex that holds its
// current host (shown by their "Location"; the current host preselected).
// The dialog asks the server for the complex and its systems and sends
// nothing else; the view does the reclassifying.
#include "CQELDialog.h"
#include "CQELMetaDataCB.h"
#include "ObjID.h"
#include "QELObjCB.h"
#include "RPQELLOBObj.h"

struct ObjClassRow;

class CMVSAddressSpacesReclassifyDlg : public CQELDialog {
public:
    explicit CMVSAddressSpacesReclassifyDlg(CWnd* pParent);
    ~CMVSAddressSpacesReclassifyDlg() override;

    // The current host of the address spaces; FALSE when the model has no
    // "OS" value of "ManagedObjectTypes".
    BOOL SetHostSystem(const ObjID& host);
    const ObjClassRow* GetObjectClass() const { return m_pObjectClass; }
    const ObjID& GetHostSystem() const { return m_hostSystem; }

    CQELMetaDataCB& ClassList() { return m_classList; }
    QELObjCB& HostList() { return m_hostList; }

    BOOL OnInitDialog() override;

private:
    void LoadClasses();
    void LoadHosts();
    void OnSelChangeObjectClass();
    void OnSelChangeHostSystem();
    // The complex that holds the host, through "FindParentLinks"; null (and
    // a warning) when there is none.
    RPQELLOBObj FindComplex(QELLOBObj& host);

    CQELMetaDataCB m_classList;
    QELObjCB m_hostList;
    const ObjClassRow* m_pObjectClass = nullptr;
    ObjID m_hostSystem;
    std::vector<RPQELLOBObj> m_hosts;  // held while they are listed
};
