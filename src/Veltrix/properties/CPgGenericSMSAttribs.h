#pragma once
// The attribute page of objects that stand for SMS objects (machines, sites,
// other containers): beside the generic listing it shows the object's SMS id
// and container type, finds the object's folder in the SMS site database
// named by the "SMSServer" settings, and lets the operator list an inventory
// category of that folder instead of the object's model attributes. The
// SQLite site database needs no password; one that a server needs is read
// from the file "PasswordFile" names, which must be its owner's alone, never
// from the settings themselves. Nothing SMS-related is written back.
#include <memory>

#include "CPgGenericAttribs.h"

class SMSDataSource;
class QELRegKey;
class SMSFolder;

class CPgGenericSMSAttribs : public CPgGenericAttribs {
    DECLARE_DYNCREATE(CPgGenericSMSAttribs)
public:
    enum : UINT { IDD = 247 };
    enum : int { IDC_SMS_ID = 2232, IDC_CONTAINER_TYPE = 2235, IDC_CATEGORY = 2276 };
    static constexpr const char* kModelCategory = "Varnholt Standard Attributes";
    static constexpr const char* kStandardCategory = "SMS Standard Attributes";

    CPgGenericSMSAttribs();
    ~CPgGenericSMSAttribs() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;

    BOOL ConnectToSMS(const QELString& folderId);
    // The password of the site database's login from the "SMSServer" key:
    // the first line of the file "PasswordFile" names, a file of this
    // user's alone; empty without one. A "Password" value stored in clear
    // is not used, and the log says so.
    static QELString SMSPassword(const QELRegKey& key);
    BOOL ShowCategory(int index);
    BOOL FillFromFolder(SMSFolder& folder);
    void OnSelChangeCategory();

private:
    std::unique_ptr<SMSDataSource> m_source;
    std::unique_ptr<SMSFolder> m_folder;
};
