#pragma once
// The About box: the maker's picture and link, address and notice, and a
// list of facts about the running installation that support staff ask for
// (version and build, the application server's host and protocol, computer
// and user names, paths and the free space of the install directory's file
// system).
//
// The maker's texts have built-in defaults that the values of the
// "...\Workstation\ContactInfo" key replace: the machine's key when it
// exists, else the user's. The link target is taken from the machine's key
// only and only when it is an http or https address. In the address text
// each "%s" stands for a line break; nothing else in it is special.
#include <cstdint>

#include "CQELDialog.h"
#include "CQELListCtrl.h"
#include "CQELStaticLink.h"

class CAboutDlg : public CQELDialog {
public:
    static constexpr const char* kContactInfoKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\ContactInfo";
    static constexpr const char* kVersion = "1.1.1";

    struct ContactInfo {
        QELString address;  // line breaks already in place
        QELString notice;
        QELString label;
        QELString url;
    };

    explicit CAboutDlg(CWnd* pParentWnd = nullptr);

    static ContactInfo ReadContactInfo();
    // The address setting as shown: every "%s" becomes a line break.
    static QELString AddressText(const QELString& value);
    // "<n> KB Free on <mount point>", or "Unavailable" for a negative count.
    static QELString DiskSpaceText(int64_t freeBytes, const QELString& mountPoint);
    // The free space of the file system that holds the directory.
    static QELString DiskSpaceOf(const QELString& directory);

    const ContactInfo& GetContactInfo() const { return m_contact; }
    CQELListCtrl& GetSystemInfoList() { return m_list; }

    BOOL OnInitDialog() override;
    BOOL OnToolTipText(int ctrlId, QELString& text) override;

private:
    void AddRow(const char* name, const QELString& value);

    ContactInfo m_contact;
    CQELStaticLink m_picture;
    CQELStaticLink m_link;
    CQELListCtrl m_list;
};
