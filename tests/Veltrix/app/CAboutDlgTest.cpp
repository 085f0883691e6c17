// The About box: the maker's texts from the settings (machine key first,
// the link only from the machine and only http or https), the address as
// plain text, the facts list and the free space of large file systems.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStorageInfo>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "CAboutDlg.h"
#include "CVeltrixApp.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "support/UiTestSupport.h"

namespace {

using Values = std::vector<std::pair<const char*, const char*>>;

constexpr const char* kWorkstation = CVeltrixApp::kWorkstationKey;

// Both hives without the contact key; then each given hive gets the key with
// the values (a null list: no key).
void SetContactInfo(const Values* machine, const Values* user)
{
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        QELRegKey workstation(root, kWorkstation, 1);
        ASSERT_TRUE(workstation.isValid());
        workstation.DeleteKey("ContactInfo");
    }
    for (auto [root, values] : {std::pair{HKEY_LOCAL_MACHINE, machine}, std::pair{HKEY_CURRENT_USER, user}}) {
        if (!values) continue;
        // The key is opened before its values are looked at, so an empty list still leaves a key
        // without values. That differs from a null list, and the precedence cases below depend on
        // the difference.
        QELRegKey key(root, CAboutDlg::kContactInfoKey, 1);
        ASSERT_TRUE(key.isValid());
        for (auto [name, value] : *values) key.SetValue(name, value);
    }
}

// Sends a press and a release at a point just inside the widget's corner. sendEvent delivers both
// before it returns, so a caller can check the recorded URLs at once. The release names the left
// button but reports no button as still held.
void Click(QWidget* w)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// The registry is redirected once, before a test opens a key, so that the tests write to the
// process's private hives. Each test gets its own recorder, and the contact key is removed from
// both hives afterwards.
class CAboutDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    void TearDown() override { SetContactInfo(nullptr, nullptr); }
    uitest::PromptRecorder prompts;
};

TEST_F(CAboutDlgTest, ContactTextsComeFromTheMachineKeyElseTheUserKeyAndTheLinkOnlyFromTheMachine)
{
    // What ReadContactInfo gives with no key in either hive is kept as the yardstick: the cases
    // below compare with it instead of repeating the built-in texts.
    const CAboutDlg::ContactInfo defaults = [] {
        SetContactInfo(nullptr, nullptr);
        return CAboutDlg::ReadContactInfo();
    }();
    ASSERT_EQ(defaults.url.rfind("https://", 0), 0u) << defaults.url;
    EXPECT_EQ(defaults.notice, "");
    EXPECT_EQ(std::count(defaults.address.begin(), defaults.address.end(), '\n'), 2) << "three lines";

    const Values full{{"CompanyAddress", "Ops Desk%sPier 4"},
                      {"Copyright", "(c) 2026 Ops"},
                      {"Label", "Ops Support"},
                      {"URL", "http://support.example/desk"}};
    // The user's link is well formed, so when it is turned down the reason can only be the hive it
    // comes from. The bad links stand in the machine hive and fail by their form alone.
    const Values userOnly{{"Label", "User Label"}, {"URL", "https://user.example/"}};
    const Values badLinks[] = {{{"URL", "javascript:alert(1)"}}, {{"URL", "file:///etc/passwd"}},
                               {{"URL", "ftp://files.example/"}}, {{"URL", "https://"}}};
    const Values empty{};
    struct Case {
        const char* what;
        const Values* machine;
        const Values* user;
        const char* label;    // null: the default
        const char* notice;
        const char* url;      // null: the default
        const char* address;  // null: the default
    };
    const Case cases[] = {
        {"machine values replace the defaults", &full, nullptr, "Ops Support", "(c) 2026 Ops",
         "http://support.example/desk", "Ops Desk\nPier 4"},
        {"the machine key wins over the user key even without values", &empty, &full, nullptr, "", nullptr, nullptr},
        {"without a machine key the user's texts, but never the user's link", nullptr, &userOnly, "User Label", "",
         nullptr, nullptr},
        {"script link", &badLinks[0], nullptr, nullptr, "", nullptr, nullptr},
        {"file link", &badLinks[1], nullptr, nullptr, "", nullptr, nullptr},
        {"ftp link", &badLinks[2], nullptr, nullptr, "", nullptr, nullptr},
        {"link without host", &badLinks[3], nullptr, nullptr, "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetContactInfo(c.machine, c.user);
        const CAboutDlg::ContactInfo info = CAboutDlg::ReadContactInfo();
        EXPECT_EQ(info.label, c.label ? QELString(c.label) : defaults.label);
        EXPECT_EQ(info.notice, c.notice);
        // A refused link falls back to the built-in one; it is neither shown as given nor left
        // empty.
        EXPECT_EQ(info.url, c.url ? QELString(c.url) : defaults.url);
        EXPECT_EQ(info.address, c.address ? QELString(c.address) : defaults.address);
    }
}

TEST_F(CAboutDlgTest, AddressIsShownAsTextWithLineBreaksForEachPercentS)
{
    struct Case {
        const char* setting;
        const char* shown;
    };
    // Sixteen markers in one text must all be replaced, the last one too, so the result ends with
    // a line break. Both strings must outlive the cases, which hold only pointers into them.
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "L%s";
    std::string sixteenShown;
    for (int i = 0; i < 16; ++i) sixteenShown += "L\n";
    // Only %s has a meaning. Other percent sequences stay letter for letter, even the doubled sign
    // in "100%%" and a single one at the end, so the setting is not treated as a printf format.
    const Case cases[] = {
        {"Line 1%sLine 2%sLine 3", "Line 1\nLine 2\nLine 3"},
        {"Suite %n, %d floors, 100%% sure, %x %p", "Suite %n, %d floors, 100%% sure, %x %p"},
        {"%s%s", "\n\n"},
        {"ends with %", "ends with %"},
        {sixteen.c_str(), sixteenShown.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(CAboutDlg::AddressText(c.setting), c.shown);
    }

    // And in the box itself.
    const Values machine{{"CompanyAddress", "Desk %n%sFloor %d"}};
    // The key is written before the dialog exists, so the box is built from these values.
    SetContactInfo(&machine, nullptr);
    CAboutDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ABOUTBOX));
    EXPECT_EQ(dlg.GetDlgItemAs<QPlainTextEdit>(IDC_ABOUT_ADDRESS)->toPlainText(), "Desk %n\nFloor %d");
    EXPECT_TRUE(dlg.GetDlgItemAs<QPlainTextEdit>(IDC_ABOUT_ADDRESS)->isReadOnly());
    // The link's tool tip carries the address, converted in the same way as the text in the box.
    QELString tip;
    EXPECT_TRUE(dlg.OnToolTipText(IDC_ABOUT_LINK, tip));
    EXPECT_EQ(tip, "Desk %n\nFloor %d");
}

TEST_F(CAboutDlgTest, LinkAndPictureOpenOnlyTheMachinesWebAddress)
{
    const Values machine{{"URL", "https://help.example/veltrix"}, {"Label", "Help desk"}};
    SetContactInfo(&machine, nullptr);
    {
        // This dialog goes at the end of the block, before the settings change, so the second half
        // tests a box made from the new values.
        CAboutDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_ABOUTBOX));
        EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_LINK), "Help desk");
        Click(dlg.GetDlgItem(IDC_ABOUT_LINK));
        Click(dlg.GetDlgItem(IDC_ABOUT_PICTURE));
        ASSERT_EQ(prompts.urls.size(), 2u);
        EXPECT_EQ(prompts.urls[0], "https://help.example/veltrix");
        EXPECT_EQ(prompts.urls[1], "https://help.example/veltrix");
    }
    // Without this the two URLs of the first box would still be counted below.
    prompts.urls.clear();
    const Values user{{"URL", "https://elsewhere.example/"}};
    // Neither link may be used: the machine's has a refused scheme, and the user's is valid but in
    // the wrong hive.
    const Values bad{{"URL", "javascript:alert(1)"}};
    SetContactInfo(&bad, &user);
    CAboutDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ABOUTBOX));
    Click(dlg.GetDlgItem(IDC_ABOUT_LINK));
    ASSERT_EQ(prompts.urls.size(), 1u);
    EXPECT_EQ(prompts.urls[0], dlg.GetContactInfo().url);
    EXPECT_EQ(prompts.urls[0].rfind("https://www.", 0), 0u) << "the built-in link, not " << prompts.urls[0];
}

TEST_F(CAboutDlgTest, FreeSpaceIsCountedIn64Bits)
{
    struct Case {
        int64_t bytes;
        const char* shown;
    };
    // Bytes are divided by 1024 and rounded down: 1023 gives 0, and 5 GB plus 1023 bytes gives
    // 5242880. 4 GB is 2^32 bytes, which 32 bits would cut to 0; for 20 TB even the count of KB
    // exceeds 32 bits. A negative size means that none could be found.
    const Case cases[] = {
        {0, "0 KB Free on /srv"},
        {1023, "0 KB Free on /srv"},
        {4LL * 1024 * 1024 * 1024, "4194304 KB Free on /srv"},
        {5LL * 1024 * 1024 * 1024 + 1023, "5242880 KB Free on /srv"},
        {20LL * 1024 * 1024 * 1024 * 1024, "21474836480 KB Free on /srv"},
        {-1, "Unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CAboutDlg::DiskSpaceText(c.bytes, "/srv"), c.shown);
    }
    // A folder that does not exist is reported as unavailable, not as 0 KB free.
    EXPECT_EQ(CAboutDlg::DiskSpaceOf("/no/such/folder/anywhere"), "Unavailable");
    EXPECT_EQ(CAboutDlg::DiskSpaceOf(""), "Unavailable");
}

TEST_F(CAboutDlgTest, FactsListWithoutServerOptions)
{
    apptest::TempDir install;
    QELRegKey product(HKEY_LOCAL_MACHINE, CVeltrixApp::kProductKey, 1);
    ASSERT_TRUE(product.SetValue("InstallDirectory", install.path()));
    // With no options the host row falls back to the computer name and the protocol row to its
    // default. The vector is declared before the application, so its words outlive it.
    apptest::Argv args{"Veltrix"};
    CVeltrixApp app(args.argc(), args.argv());

    CAboutDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ABOUTBOX));
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "About Quillon 1.1.1");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_NOTICE), "") << "no Copyright value";
    CQELListCtrl& list = dlg.GetSystemInfoList();
    ASSERT_EQ(list.GetColDescCount(), 2);
    EXPECT_EQ(list.GetColDesc(0)->caption, "Name");
    EXPECT_EQ(list.GetColDesc(1)->caption, "Value");

    const passwd* pw = getpwuid(geteuid());
    const QStorageInfo storage(QString::fromStdString(install.path()));
    // The order matters: rows are compared by index, and Build and Disk Space are read again as
    // rows 1 and 9. An empty value means that only the label is compared, which also covers a user
    // id without a passwd entry.
    const std::vector<std::pair<const char*, QELString>> expected{
        {"Version", "1.1.1"},
        {"Build", QELString()},  // checked below
        {"AppSvr Host", app.GetComputerName()},
        {"ComputerName", app.GetComputerName()},
        {"QEL UserName", app.GetLoginUserName()},
        {"NT UserName", pw ? pw->pw_name : ""},
        {"Pathname", app.GetProgramPath()},
        {"Current Diretory", std::filesystem::current_path().string()},
        {"Install Diretory", install.path() + "/"},
        {"Disk Space", QELString()},  // checked below
        {"AppSvr Protocol", "ncacn_ip_tcp"},
    };
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        const int row = static_cast<int>(i);
        EXPECT_EQ(list.GetItemText(row, 0), expected[i].first);
        if (!expected[i].second.empty()) {
            EXPECT_EQ(list.GetItemText(row, 1), expected[i].second);
        }
    }
    EXPECT_FALSE(app.GetComputerName().empty());
    const QELString build = list.GetItemText(1, 1);
    ASSERT_FALSE(build.empty());
    // The cast is needed because isdigit is undefined for negative char values.
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(build[0]))) << build;

    // The install directory's file system, by its mount point.
    const QELString disk = list.GetItemText(9, 1);
    // The text names the mount point, not the folder: for an install folder on the root file
    // system the suffix is " KB Free on /".
    const QELString suffix = " KB Free on " + storage.rootPath().toStdString();
    // Guards the unsigned subtraction below and leaves at least one character for stoll.
    // "Unavailable" has 11 characters and the shortest suffix 13, so it stops here.
    ASSERT_GT(disk.size(), suffix.size()) << disk;
    EXPECT_EQ(disk.substr(disk.size() - suffix.size()), suffix);
    const long long kb = std::stoll(disk.substr(0, disk.size() - suffix.size()));
    // The two readings are taken at different moments while other processes may write to the disk,
    // so they may differ by 64 MB (65536 KB).
    EXPECT_NEAR(static_cast<double>(kb), static_cast<double>(storage.bytesAvailable() / 1024), 64.0 * 1024);
    // TearDown clears only the contact key, so this value would otherwise stay and name a folder
    // that is about to be removed.
    product.DeleteValue("InstallDirectory");
}

TEST_F(CAboutDlgTest, ServerRowsFollowTheCommandLine)
{
    struct Case {
        apptest::Argv args;
        const char* host;  // null: the computer name
        const char* protocol;
    };
    // Both -H and -S set the host, and without -p the protocol keeps its default.
    Case cases[] = {
        {{"Veltrix", "-Embedding"}, nullptr, "ncacn_ip_tcp"},
        {{"Veltrix", "-Embedding", "-H", "appsvr07", "-p", "ncalrpc"}, "appsvr07", "ncalrpc"},
        {{"Veltrix", "-Embedding", "-S", "appsvr08"}, "appsvr08", "ncacn_ip_tcp"},
    };
    // Taken by reference because argv() is not const, and because a copied Argv would keep
    // pointers into the words of the original.
    for (Case& c : cases) {
        // The counts 2, 6 and 4 differ, so the number is enough to identify the case.
        SCOPED_TRACE(c.args.argc());
        CVeltrixApp app(c.args.argc(), c.args.argv());
        ASSERT_TRUE(app.InitInstance());
        {
            CAboutDlg dlg;
            ASSERT_TRUE(dlg.Create(IDD_ABOUTBOX));
            CQELListCtrl& list = dlg.GetSystemInfoList();
            ASSERT_EQ(list.GetItemText(2, 0), "AppSvr Host");
            EXPECT_EQ(list.GetItemText(2, 1), c.host ? QELString(c.host) : app.GetComputerName());
            ASSERT_EQ(list.GetItemText(10, 0), "AppSvr Protocol");
            EXPECT_EQ(list.GetItemText(10, 1), c.protocol);
        }
        // The dialog is already gone here, and each application is shut down before the next pass
        // makes its own.
        app.ExitInstance();
    }
}

TEST_F(CAboutDlgTest, MenuCommandShowsTheBoxModal)
{
    apptest::Argv args{"Veltrix"};
    CVeltrixApp app(args.argc(), args.argv());
    QString title;
    QString path;
    const Values machine{{"Copyright", "Copyright 2026 Pelmora Works, Inc. All rights reserved."}};
    SetContactInfo(&machine, nullptr);
    // The driver must be queued before the command, which does not return while the modal box is
    // open. It takes the title and picture from the live window, then ends the dialog; without
    // EndDialog the test would hang.
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        title = d.GetWidget()->windowTitle();
        uitest::ProcessEvents();
        path = uitest::SaveScreenshot(d.GetWidget(), "about-box");
        d.EndDialog(IDOK);
    });
    EXPECT_TRUE(app.OnCmdMsg(ID_APP_ABOUT, nullptr));
    EXPECT_EQ(title, "About Quillon 1.1.1");
    // A null image means that no readable screenshot was saved.
    EXPECT_FALSE(QImage(path).isNull());
}

}  // namespace
