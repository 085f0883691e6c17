#pragma once
// The two mainframe logons of an upload source: the performance monitor's
// and the upload's, each a user name and a password. Names are upper case
// letters and digits; passwords also take the national characters "#", "$"
// and "@". The server never gives a password back (it answers a mask), so a
// password field is written only when the operator typed a new one; every
// field is written only when changed. Without "ftp_settings_modify" the
// fields are read-only.
#include <array>

#include "CAlphaNumEditCtrl.h"
#include "CMVSApplIDEditCtrl.h"
#include "CQELPropertyPage.h"

class DialogTemplate;

class CPgUploadSecurity : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgUploadSecurity)
public:
    enum : UINT { IDD = 598 };
    enum : int {
        IDC_MONITOR_USER = 2614, IDC_MONITOR_PASSWORD = 2612, IDC_UPLOAD_USER = 2617, IDC_UPLOAD_PASSWORD = 2616
    };
    static constexpr int kMaxText = 8;

    CPgUploadSecurity();

    // The group "Performance Monitor Security": user name and password.
    static void BuildMonitorSecurity(DialogTemplate& t);
    // Mainframe names are upper case: a lower-case letter typed is shown and
    // kept in upper case. True when the text was changed (its change notice
    // comes again).
    static bool ToUpperCase(CWnd& page, int id);

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

private:
    struct Field {
        int control;
        const char* attr;
    };
    // In the order they are written.
    static const std::array<Field, 4> kFields;
    void OnEdited(size_t field);

    CAlphaNumEditCtrl m_monitorUser, m_uploadUser;
    CMVSApplIDEditCtrl m_monitorPassword, m_uploadPassword;
    std::array<bool, 4> m_dirty{};
    bool m_loading = false;
};
