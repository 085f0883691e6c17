#pragma once
// The monitor login page of a monitored resource (an object that is-a
// "OMGR"): the resource reaches its performance monitor through a login
// object ("OMGL", held by an "ATRC" link) whose number the resource keeps in
// "OmegamonLoginID". The page edits the login's APPLID, sampling interval
// (a time of day, written with year, month and day 0) and logical rows (0 to
// 20000), shows its last status, and the resource's "LogonToLocalPM".
//
// The first OK with an APPLID and no login asks the server for one
// ("CreateOmegamonLogin"), which makes it and names it in the resource in
// one step or refuses whole; later saves change that login. As on the other
// upload pages each value is written only when the operator changed it, and
// nothing without "ftp_settings_modify".
#include "CPgUploadOmegamon.h"
#include "CQELDateTimePicker.h"
#include "CSpinButtonCtrl.h"
#include "RPQELLOBObj.h"

class DialogTemplate;

class CPgUploadOmegamonLogin : public CPgUploadOmegamonConnection {
    DECLARE_DYNCREATE(CPgUploadOmegamonLogin)
public:
    enum : UINT { IDD = 600 };
    enum : int {
        IDC_INTERVAL = 2606, IDC_ROWS_SPIN = 2609, IDC_ROWS = 2610, IDC_LOGIN_STATUS = 2613, IDC_FORCE_LOGON = 2639
    };
    enum : size_t { FLAG_INTERVAL = 2, FLAG_ROWS = 3, FLAG_FORCE_LOGON = 4 };
    static constexpr unsigned kMaxRows = 20000;

    CPgUploadOmegamonLogin();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The test of the menu items that connect, disconnect and recycle the
    // monitor of a resource: off for a resource without a login, an inactive
    // resource (but an "OS") and a login without an APPLID. A missing
    // attribute or a login that cannot be found never disables. Of an
    // entry, the resource it stands for.
    static BOOL IsConnectEnabled(QELLOBObj* obj, void* menuItem);

    QELLOBObj* LoginObj() const { return m_login.get(); }
    uint32_t LoginNumber() const { return m_loginNo; }

    // The group "Performance Monitor Settings" and the actions of both login
    // pages, then the console-trap settings.
    static void BuildSettings(DialogTemplate& t);

protected:
    explicit CPgUploadOmegamonLogin(UINT nIDTemplate);
    // The resource's own values: read at load, written (those changed) first
    // at save; false when the server did not keep one (reported).
    virtual void LoadResourceValues(QELLOBObj& obj);
    virtual bool SaveResourceValues(QELLOBObj& obj);
    // The login object of that number, from the model or the server; empty
    // when there is none.
    static RPQELLOBObj FindLogin(uint32_t number);
    // Writes one value; false (reported) when the server did not keep it.
    bool Write(QELLOBObj& obj, const char* attr, const QELVariant& value);
    size_t m_rowsFlag = FLAG_ROWS;
    size_t m_forceLogonFlag = FLAG_FORCE_LOGON;

private:
    void OnIntervalChanged();
    bool SaveLogin(QELLOBObj& obj, const QELSystemTime& interval);
    bool CreateLogin(QELLOBObj& obj, const QELString& applId, const QELSystemTime& interval);

    QELString m_status;
    QELSystemTime m_interval;
    CQELDateTimePicker m_picker;
    CSpinButtonCtrl m_spin;
    unsigned m_rows = 0;
    int m_forceLogon = 1;
    RPQELLOBObj m_login;
    uint32_t m_loginNo = 0;
    bool m_exchanging = false;
};
