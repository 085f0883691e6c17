#pragma once
// The monitor login page of an operating system ("OS"): the login settings
// of the monitor login page, and the system's logons to the performance
// monitor and to the upload (user names and passwords), the upload's
// alternate host name and its switch. Passwords are never shown (the server
// answers a mask) and written only when the operator typed a new one; the
// alternate host takes host names with dots and hyphens and IP addresses.
#include "CAlphaNumEditCtrl.h"
#include "CMVSApplIDEditCtrl.h"
#include "CPgUploadOmegamonLogin.h"

class CPgUploadOSOmegamonLogin : public CPgUploadOmegamonLogin {
    DECLARE_DYNCREATE(CPgUploadOSOmegamonLogin)
public:
    enum : UINT { IDD = 602 };
    enum : int {
        IDC_MONITOR_USER = 2614, IDC_MONITOR_PASSWORD = 2612, IDC_UPLOAD_USER = 2617, IDC_UPLOAD_PASSWORD = 2616,
        IDC_UPLOAD_HOST = 2638, IDC_UPLOAD_ENABLED = 2604
    };

    // An edit for host names and addresses: letters, digits, '.', '-' and ':'.
    class CHostNameEditCtrl : public CAlphaNumEditCtrl {
    public:
        void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    };

    CPgUploadOSOmegamonLogin();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void LoadResourceValues(QELLOBObj& obj) override;
    bool SaveResourceValues(QELLOBObj& obj) override;

private:
    struct Text {
        int control;
        const char* attr;
        size_t flag;
        size_t maxChars;
    };
    // The texts in the order they are written.
    static const Text kTexts[5];
    enum : size_t { FLAG_UPLOAD_ENABLED = 7 };

    CAlphaNumEditCtrl m_monitorUser, m_uploadUser;
    CMVSApplIDEditCtrl m_monitorPassword, m_uploadPassword;
    CHostNameEditCtrl m_host;
    int m_uploadEnabled = 0;
};
