#pragma once
// The pages that configure how the server collects data from a mainframe
// system, one chain of three classes:
// - CPgUploadConsoleTrapJob: the console-trap job's status, the sysplex
//   switch, and Register and Unregister of the system's objects;
// - CPgUploadOmegamonConnection: the monitor's application id and the
//   Connect, Disconnect and Recycle actions;
// - CPgUploadOmegamon: a performance monitor with its vendor, product and
//   logon.
// Values are attributes of the sheet's object; each is written only when the
// operator changed it, and only with the right "ftp_settings_modify" (the
// fields are read-only and the actions disabled without it). An action
// saves the page first, runs on the sheet's own object, and does not run when
// the save failed; the server's answer shows in the status bar and the page
// reloads.
#include <bitset>

#include "BoundObjCB.h"
#include "CAlphaNumEditCtrl.h"
#include "CMVSApplIDEditCtrl.h"
#include "CQELMetaDataCB.h"
#include "CQELPropertyPage.h"

class DialogTemplate;
class QELLOBObj;
struct EnumValueRow;

class CPgUploadConsoleTrapJob : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgUploadConsoleTrapJob)
public:
    enum : UINT { IDD = 601 };
    enum : int {
        IDC_TRAP_GROUP = 2607, IDC_STATUS = 2615, IDC_SYSPLEX = 2640, IDC_REGISTER = 2602, IDC_UNREGISTER = 2603
    };
    enum : size_t { FLAG_SYSPLEX = 0, FLAG_APPLID = 1, FLAG_USER = 2, FLAG_PASSWORD = 3, FLAG_VENDOR = 4, FLAG_PRODUCT = 5 };

    CPgUploadConsoleTrapJob();

    // The group "Console Trap Settings" of the pages' templates.
    static void BuildTrapGroup(DialogTemplate& t);

    // The value of an enumeration of the meta data; null when missing.
    static const EnumValueRow* FindEnumValue(const char* enumeration, int32_t value);
    // Its display text; empty when missing.
    static QELString GetEnumText(const char* enumeration, int32_t value);
    // Whether the user holds "ftp_settings_modify".
    static bool MayModify();
    // Asks the server for the attribute of the object again (of an entry,
    // of the object it stands for).
    static void RefreshAttribute(QELLOBObj& obj, const char* attr);
    // Whether the object's "CurrentState" names a state "ACTIVE" (any case).
    static bool IsActive(QELLOBObj& obj);

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    // Register (true) or unregister the sheet's object's resources.
    void OnRegister(bool bRegister);

protected:
    CPgUploadConsoleTrapJob(UINT nIDTemplate);
    void SetDirty(size_t flag);
    bool IsDirty(size_t flag) const { return m_dirty.test(flag); }
    void ClearFlag(size_t flag) { m_dirty.reset(flag); }
    void ClearDirty();
    // Saves the page, then runs the method with its values (parameters 1, 2, ...) on the
    // sheet's object; false when the save or the method failed.
    bool RunAction(const char* method, const std::vector<QELVariant>& params, const char* label);

    bool m_readOnly = true;

private:
    std::bitset<16> m_dirty;
    bool m_loading = false;
};

class CPgUploadOmegamonConnection : public CPgUploadConsoleTrapJob {
    DECLARE_DYNCREATE(CPgUploadOmegamonConnection)
public:
    enum : int { IDC_APPLID = 2611, IDC_CONNECT = 2599, IDC_DISCONNECT = 2600, IDC_RECYCLE = 2601 };

    CPgUploadOmegamonConnection();

    // The group "Actions": Connect, Disconnect and Recycle.
    static void BuildActions(DialogTemplate& t);

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;

    virtual void ReloadState();
    // Enables Connect, Disconnect and Recycle when flag holds, the user may
    // change upload settings, the object is connectable and an APPLID is
    // typed; the state they take.
    virtual BOOL UpdateActionButtons(BOOL flag);
    // action: 1 connect, 2 disconnect, 3 recycle.
    void OnConnectAction(int action);

protected:
    explicit CPgUploadOmegamonConnection(UINT nIDTemplate);

    CMVSApplIDEditCtrl m_applId;
    bool m_connectAllowed = false;
};

class CPgUploadOmegamon : public CPgUploadOmegamonConnection {
    DECLARE_DYNCREATE(CPgUploadOmegamon)
public:
    enum : UINT { IDD = 599 };
    enum : int { IDC_VENDOR = 2620, IDC_PRODUCT = 2355, IDC_USER = 2614, IDC_PASSWORD = 2612 };  // as the security page's

    CPgUploadOmegamon();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    BOOL UpdateActionButtons(BOOL flag) override;

    BoundBox<CQELMetaDataCB>& VendorBox() { return m_vendor; }
    BoundBox<CQELMetaDataCB>& ProductBox() { return m_product; }
    void OnVendorChanged();

    // The test of the menu items that connect, disconnect and recycle a
    // monitor (of an entry, the monitor it stands for).
    static BOOL IsConnectEnabled(QELLOBObj* obj, void* menuItem);

private:
    // The product enumeration of a vendor: its own, else "UnknownMonitor".
    static QELString ProductEnumeration(const EnumValueRow* vendor);
    void FillProducts(const QELString& enumeration);

    CAlphaNumEditCtrl m_user;
    CMVSApplIDEditCtrl m_password;
    BoundBox<CQELMetaDataCB> m_vendor, m_product;
};
