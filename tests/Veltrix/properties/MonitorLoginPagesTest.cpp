// The monitor login pages against the stand-in request server in this
// process: what they show of a resource and its login object, the login
// made and named in one step the server refuses whole, the interval written
// as a time of day, the logical rows bounded, the OS page's logons, and the
// test of the menu items that act on a monitor connection.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>
#include <sstream>

#include "CPgUploadOSOmegamonLogin.h"
#include "CPgUploadOmegamonLogin.h"
#include "CVeltrixApp.h"
#include "DateTimePickerWidget.h"
#include "DynamicMenu.h"
#include "DynamicMenuItem.h"
#include "PageFactories.h"
#include "QELLog.h"
#include "SecretValues.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"
#include "../InProcessConsole.h"
#include "PageTestSheet.h"

namespace {

using pagetest::Sheet;

// One key serves both sides: it seals the password put into the store at start-up and is handed to
// the server, so a test can open what the server has sealed.
const std::vector<unsigned char> kKey(32, 0x5a);

// The console and its store are started once and shared by the whole suite, so a test finds what
// earlier ones wrote. GoogleTest runs the tests in the order they are declared by default, and the
// first one expects the seeded APPLID, interval and rows of OMGR-1 that later ones overwrite. A
// new test belongs after it, and should take counts and event numbers just before the step it
// checks.
class MonitorLoginPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        // OS-1 gets a sealed password before any page opens, so the OS page has something to mask
        // and a later change has an old value to replace.
        setup.addToStore = [](ReqSvrStore& store) {
            const StoreObjId os1{1, *store.classNumber("OS")};
            EXPECT_TRUE(store.setObjAttr(os1, {*store.stringToId("OmegamonPassword"),
                                               StoreValue::ofText(*SecretValues::seal(kKey, "OLD#PW"))}));
        };
        // A failed start returns here, before the server pointer is used on the next line.
        ASSERT_TRUE(s_console.Start(setup));
        s_console.server->service().setSecretKey(kKey);
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    static ReqSvrStore& Store() { return *s_console.store; }
    // The class number is dereferenced unchecked, so cid must name a class the store knows.
    static StoreObjId StoreId(const char* cid, int no) { return StoreObjId{no, *Store().classNumber(cid)}; }
    // Reads the server's store directly rather than the console's model, so a test sees what was
    // really written and not what the page believes. Test the result first where the attribute may
    // have no value, as the trap status test does.
    static std::optional<StoreValue> Stored(const char* cid, int no, const char* attr)
    {
        return Store().objAttr(StoreId(cid, no), *Store().stringToId(attr));
    }
    static size_t Logins() { return Store().findObjsLike("OMGL", "%", 1000).size(); }
    // Looks the object up in the console's model, which is what the pages work on. When the cast
    // gives null no reference is added and the returned pointer is null, which the menu tests
    // check before use. The class itself must be known, since cls is used unchecked.
    static RPQELLOBObj Obj(const char* cid, int no)
    {
        const ObjClassRow* cls = s_console.app->GetModel()->metaDatabase().objClass(cid);
        auto* obj = dynamic_cast<QELLOBObj*>(s_console.app->GetModel()->findObj(ObjID(uint32_t(no), cls->cno)));
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    static QLineEdit* Edit(CWnd& page, int id) { return page.GetDlgItemAs<QLineEdit>(id); }
    // The control under this id is a picker around a QDateTimeEdit; the inner edit is returned so
    // that tests can set its time or type into it. The page must already be open.
    static QDateTimeEdit* Interval(CWnd& page)
    {
        return dynamic_cast<DateTimePickerWidget*>(page.GetDlgItem(CPgUploadOmegamonLogin::IDC_INTERVAL))->Edit();
    }
    // Replaces the whole text by key events instead of setText, so that whatever the field does to
    // typed input takes effect: "omegb1" ends up stored as "OMEGB1". Clearing first also removes
    // the mask from a password field.
    static void Type(CWnd& page, int id, const char* text)
    {
        QLineEdit* edit = Edit(page, id);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // Year, month, day, hour, minute and second of a stored system time.
    static std::vector<int> TimeParts(const std::string& bytes)
    {
        // Another length gives an empty list, which then fails the comparison with the six
        // expected numbers instead of reading past the end.
        if (bytes.size() != 16) return {};
        // Each part is 16 bits, low byte first: bytes E8 07 give 232 + 7 * 256 = 2024. The cast to
        // uint8_t keeps a byte above 7F from being sign-extended. Part 2, the day of the week, and
        // part 7, the milliseconds, are left out of the result.
        const auto part = [&](int i) { return int(uint8_t(bytes[2 * i])) | int(uint8_t(bytes[2 * i + 1])) << 8; };
        return {part(0), part(1), part(3), part(4), part(5), part(6)};
    }
    // Turns the journal after event number since into short names, in journal order: "created OMGL
    // by ATRC" for a new object, otherwise the name of the attribute, or "?" if its id has none.
    // Comparing the whole list therefore also proves that nothing else was written.
    static std::vector<std::string> Written(int64_t since)
    {
        std::vector<std::string> names;
        for (const JournalEntry& e : Store().journalSince(since, 100))
            names.push_back(e.code == JournalEntry::Created ? "created " + e.typeCode + " by " + e.linkType
                                                            : Store().idToString(e.attrId).value_or("?"));
        return names;
    }

    static inline viewtest::InProcessConsole s_console;
    // A member of the fixture, so every test starts with empty lists of message boxes and beeps.
    uitest::PromptRecorder prompts;
};

TEST_F(MonitorLoginPagesTest, TheLoginPageShowsTheResourceAndItsLoginAndWritesNothingUnchanged)
{
    CPgUploadOmegamonLogin page;
    Sheet sheet = pagetest::Open(page, Obj("OMGR", 1));
    EXPECT_EQ(Edit(page, CPgUploadOmegamonLogin::IDC_APPLID)->text(), "OMEGRES1");
    EXPECT_EQ(Interval(page)->time(), QTime(0, 15, 0));
    EXPECT_EQ(Edit(page, CPgUploadOmegamonLogin::IDC_ROWS)->text(), "500");
    EXPECT_EQ(Edit(page, CPgUploadOmegamonLogin::IDC_LOGIN_STATUS)->text(), "Connected");
    EXPECT_EQ(page.IsDlgButtonChecked(CPgUploadOmegamonLogin::IDC_FORCE_LOGON), 0);
    EXPECT_TRUE(page.GetDlgItem(CPgUploadOmegamonLogin::IDC_CONNECT)->isEnabled());
    EXPECT_EQ(page.LoginNumber(), 1u);
    EXPECT_FALSE(page.IsModified());
    // An unchanged event number after a successful apply shows that nothing at all was written,
    // not merely that the values are the same.
    const int64_t before = Store().lastEventNo();
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Store().lastEventNo(), before);
    uitest::SaveScreenshot(sheet->GetWidget(), "monitor-login-page");
}

// OMGR-2 starts without a login, so the first apply has to create one. The second finds the login
// the page now holds and must change it instead of making another.
TEST_F(MonitorLoginPagesTest, TheFirstOkMakesOneLinkedLoginAndTheSecondChangesIt)
{
    const size_t logins = Logins();
    CPgUploadOmegamonLogin page;
    Sheet sheet = pagetest::Open(page, Obj("OMGR", 2));
    EXPECT_EQ(page.LoginObj(), nullptr);
    Type(page, CPgUploadOmegamonLogin::IDC_APPLID, "omegb1");
    Interval(page)->setTime(QTime(1, 30, 0));
    Type(page, CPgUploadOmegamonLogin::IDC_ROWS, "300");
    const int64_t before = Store().lastEventNo();
    ASSERT_TRUE(sheet->ApplyChanges());
    ASSERT_EQ(Logins(), logins + 1);
    // Two entries and no more: the APPLID, interval and rows are part of the creation and do not
    // appear as separate changes. The second entry is the resource naming its new login.
    EXPECT_EQ(Written(before), (std::vector<std::string>{"created OMGL by ATRC", "OmegamonLoginID"}));
    const uint32_t no = page.LoginNumber();
    ASSERT_NE(no, 0u);
    EXPECT_EQ(Stored("OMGR", 2, "OmegamonLoginID")->i, int64_t(no));
    // The login must be reachable both ways, by the number kept in the resource and by the link
    // between the two objects.
    EXPECT_TRUE(Store().findLink("ATRC", StoreId("OMGR", 2), StoreId("OMGL", int(no))).has_value());
    EXPECT_EQ(Stored("OMGL", int(no), "OmegamonApplID")->s, "OMEGB1");
    EXPECT_EQ(Stored("OMGL", int(no), "LogicalRows")->i, 300);
    // The interval is a time of day: year, month and day 0.
    EXPECT_EQ(TimeParts(Stored("OMGL", int(no), "Interval")->s), (std::vector<int>{0, 0, 0, 1, 30, 0}));

    // Once the page holds the login object, the next apply takes the path that changes it.
    ASSERT_NE(page.LoginObj(), nullptr);
    Type(page, CPgUploadOmegamonLogin::IDC_ROWS, "400");
    const int64_t second = Store().lastEventNo();
    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Logins(), logins + 1);
    // The APPLID and interval were not touched again, so they must not be written again.
    EXPECT_EQ(Written(second), std::vector<std::string>{"LogicalRows"});
    EXPECT_EQ(Stored("OMGL", int(no), "LogicalRows")->i, 400);
    EXPECT_TRUE(prompts.boxes.empty());
}

// The interval typed key by key, the field entered by Tab or by a click, is
// the interval the server stores; one no clock holds is refused with a beep
// and not written.
TEST_F(MonitorLoginPagesTest, ATypedIntervalIsStoredAsTyped)
{
    using uitest::Entered;
    struct Case {
        Entered entered;
        const char* keys;
        std::vector<int> stored;  // empty: refused
    };
    // The cases cover input with and without colons: "001500" fills hour, minute and second in
    // turn and gives 00:15:00. Hour 24 lies outside 0 to 23. As that case comes last, the interval
    // left in the store is 00:15:00, which differs from the 01:30 the next test sets and expects
    // to see written.
    const Case cases[] = {
        {Entered::ByTab, "01:30:00", {0, 0, 0, 1, 30, 0}},
        {Entered::ByClick, "07:45:00", {0, 0, 0, 7, 45, 0}},
        {Entered::ByClick, "001500", {0, 0, 0, 0, 15, 0}},
        {Entered::ByTab, "24:00:00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CPgUploadOmegamonLogin page;
        Sheet sheet = pagetest::Open(page, Obj("OMGR", 1));
        // This is the value the preceding case stored, so a refused entry is checked against a
        // real earlier interval.
        const std::string before = Stored("OMGL", 1, "Interval")->s;
        Interval(page)->setTime(QTime(6, 0, 0));  // stepped first: typing starts from another time
        // Cleared after the time is set by code, so that a beep counted below comes from the
        // typing or from the apply.
        prompts.beeps.clear();
        ASSERT_TRUE(uitest::TypeInto(Interval(page), c.entered, c.keys));
        EXPECT_EQ(sheet->ApplyChanges(), !c.stored.empty());
        if (c.stored.empty()) {
            EXPECT_FALSE(prompts.beeps.empty());
            EXPECT_EQ(Stored("OMGL", 1, "Interval")->s, before);
            EXPECT_EQ(Interval(page)->text(), c.keys);  // kept to be corrected
        } else {
            EXPECT_EQ(TimeParts(Stored("OMGL", 1, "Interval")->s), c.stored);
        }
    }
}

// The APPLID and the check box are changed along with the rows, so a refusal that still wrote the
// valid fields would show up in the journal.
TEST_F(MonitorLoginPagesTest, MoreLogicalRowsThanTheMonitorTakesWriteNothing)
{
    CPgUploadOmegamonLogin page;
    Sheet sheet = pagetest::Open(page, Obj("OMGR", 1));
    Type(page, CPgUploadOmegamonLogin::IDC_APPLID, "OMEGNEW");
    QTest::mouseClick(page.GetDlgItemAs<QCheckBox>(CPgUploadOmegamonLogin::IDC_FORCE_LOGON), Qt::LeftButton);
    // 20001 is one above the bound of 20000. The second value does not even fit in 32 bits and
    // must be refused in the same way, with one message box.
    for (const char* rows : {"20001", "99999999999"}) {
        SCOPED_TRACE(rows);
        Type(page, CPgUploadOmegamonLogin::IDC_ROWS, rows);
        prompts.boxes.clear();
        const int64_t before = Store().lastEventNo();
        EXPECT_FALSE(sheet->ApplyChanges());
        EXPECT_EQ(Store().lastEventNo(), before);
        EXPECT_EQ(prompts.boxes.size(), 1u);
        // The page stays modified, so the operator's input survives the refusal and can be applied
        // once the rows are corrected.
        EXPECT_TRUE(page.IsModified());
    }
    EXPECT_EQ(Stored("OMGL", 1, "OmegamonApplID")->s, "OMEGRES1");
    // At the bound, everything changed is written.
    Type(page, CPgUploadOmegamonLogin::IDC_ROWS, "20000");
    Interval(page)->setTime(QTime(1, 30, 0));
    const int64_t before = Store().lastEventNo();
    EXPECT_TRUE(sheet->ApplyChanges());
    // The comparison depends on order: it fixes the sequence in which the changed attributes reach
    // the journal. The check box was clicked once before the loop and has kept its state through
    // both refusals.
    EXPECT_EQ(Written(before),
              (std::vector<std::string>{"LogonToLocalPM", "Interval", "OmegamonApplID", "LogicalRows"}));
    EXPECT_EQ(Stored("OMGL", 1, "LogicalRows")->i, 20000);
    EXPECT_EQ(TimeParts(Stored("OMGL", 1, "Interval")->s), (std::vector<int>{0, 0, 0, 1, 30, 0}));
}

// A resource's login page offers Register and Unregister: each reaches the
// server, which keeps the console-trap status the page then shows.
TEST_F(MonitorLoginPagesTest, RegisterAndUnregisterOnTheLoginPageChangeTheTrapStatus)
{
    CPgUploadOmegamonLogin page;
    Sheet sheet = pagetest::Open(page, Obj("OMGR", 1));
    ASSERT_TRUE(page.GetDlgItem(CPgUploadOmegamonLogin::IDC_REGISTER)->isVisibleTo(sheet->GetWidget()));
    // Registering again at the end shows the status going from 0 back to 1, whatever it was before
    // the first click. The shown text only labels failure messages; it is not compared with the
    // page.
    const struct {
        int button;
        int64_t status;
        const char* shown;
    } cases[] = {{CPgUploadOmegamonLogin::IDC_REGISTER, 1, "Register"},
                 {CPgUploadOmegamonLogin::IDC_UNREGISTER, 0, "Unregister"},
                 {CPgUploadOmegamonLogin::IDC_REGISTER, 1, "Register"}};
    for (const auto& c : cases) {
        page.GetDlgItemAs<QPushButton>(c.button)->click();
        uitest::ProcessEvents();
        // GoogleTest evaluates the streamed text only when the check fails, that is when there is
        // a box, so front() is not called on an empty list.
        EXPECT_TRUE(prompts.boxes.empty()) << c.shown << ": " << prompts.boxes.front().text;
        ASSERT_TRUE(Stored("OMGR", 1, "ConsoleTrapStatus")) << c.shown;
        EXPECT_EQ(Stored("OMGR", 1, "ConsoleTrapStatus")->i, c.status) << c.shown;
    }
}

TEST_F(MonitorLoginPagesTest, TheOSPageKeepsItsLogonsAndShowsNoConsoleTrap)
{
    CPgUploadOSOmegamonLogin page;
    Sheet sheet = pagetest::Open(page, Obj("OS", 1));
    // isHidden reports that the group itself was hidden, whereas isVisible would also be false
    // merely because a parent is not shown.
    EXPECT_TRUE(page.GetDlgItem(CPgUploadOSOmegamonLogin::IDC_TRAP_GROUP)->isHidden());
    for (int id : {CPgUploadOSOmegamonLogin::IDC_MONITOR_USER, CPgUploadOSOmegamonLogin::IDC_MONITOR_PASSWORD,
                   CPgUploadOSOmegamonLogin::IDC_UPLOAD_USER, CPgUploadOSOmegamonLogin::IDC_UPLOAD_PASSWORD,
                   CPgUploadOSOmegamonLogin::IDC_UPLOAD_HOST})
        EXPECT_TRUE(Edit(page, id)->isVisibleTo(sheet->GetWidget())) << id;
    EXPECT_EQ(Edit(page, CPgUploadOSOmegamonLogin::IDC_MONITOR_USER)->text(), "OPER3");
    // The page shows the fixed mask in place of the stored password.
    EXPECT_EQ(Edit(page, CPgUploadOSOmegamonLogin::IDC_MONITOR_PASSWORD)->text(), SecretValues::kMask);
    EXPECT_EQ(Edit(page, CPgUploadOSOmegamonLogin::IDC_UPLOAD_HOST)->text(), "upload-1.example.net");
    EXPECT_EQ(page.IsDlgButtonChecked(CPgUploadOSOmegamonLogin::IDC_UPLOAD_ENABLED), 1);
    // A status without a text shows nothing; a login without an APPLID offers no actions.
    EXPECT_EQ(Edit(page, CPgUploadOSOmegamonLogin::IDC_LOGIN_STATUS)->text(), "");
    EXPECT_FALSE(page.GetDlgItem(CPgUploadOSOmegamonLogin::IDC_CONNECT)->isEnabled());
    uitest::SaveScreenshot(sheet->GetWidget(), "monitor-os-login-page");

    struct Case {
        int control;
        const char* typed;
        const char* shown;
    };
    // The two fields filter differently. The host keeps dots, hyphens and case but drops the
    // underscore; the user drops the hyphen and turns to upper case, so "up-l1" becomes "UPL1".
    for (const Case& c : {Case{CPgUploadOSOmegamonLogin::IDC_UPLOAD_HOST, "10.1.2.3", "10.1.2.3"},
                          Case{CPgUploadOSOmegamonLogin::IDC_UPLOAD_HOST, "up_load-2.Example.net", "upload-2.Example.net"},
                          Case{CPgUploadOSOmegamonLogin::IDC_UPLOAD_USER, "up-l1", "UPL1"}}) {
        SCOPED_TRACE(c.typed);
        Type(page, c.control, c.typed);
        EXPECT_EQ(Edit(page, c.control)->text(), c.shown);
    }
    // Writes the host and user now, so that the next apply has only the password left to write.
    ASSERT_TRUE(sheet->ApplyChanges());

    // Only the monitor password: written sealed, in no log line, not kept in clear.
    Type(page, CPgUploadOSOmegamonLogin::IDC_MONITOR_PASSWORD, "new$pw1");
    std::ostringstream log;
    // std::cerr writes into a local stream until its old buffer is put back. Nothing in between
    // may return early, so no ASSERT belongs there: std::cerr would be left pointing at a
    // destroyed buffer.
    std::streambuf* old = std::cerr.rdbuf(log.rdbuf());
    const int level = QELLog::Level();
    QELLog::SetLevel(0);
    const int64_t before = Store().lastEventNo();
    const bool applied = sheet->ApplyChanges();
    // The level and the buffer are restored before the checks, so later tests log as before.
    QELLog::SetLevel(level);
    std::cerr.rdbuf(old);
    EXPECT_TRUE(applied);
    EXPECT_EQ(Written(before), std::vector<std::string>{"OmegamonPassword"});
    // Typed in lower case, the password is stored in upper case. That is also the form searched
    // for in the log below.
    EXPECT_EQ(SecretValues::open(kKey, Stored("OS", 1, "OmegamonPassword")->s), "NEW$PW1");
    EXPECT_EQ(log.str().find("NEW$PW1"), std::string::npos);
    EXPECT_EQ(Stored("OS", 1, "UploadHost")->s, "upload-2.Example.net");
}

// Both pages are opened while OS-2 has no login, so each one sets out to create it. Only the first
// may succeed; opening the second after the first apply would test a plain change instead.
TEST_F(MonitorLoginPagesTest, TwoSheetsOnOneSystemMakeOneLoginAndTheSecondIsRefusedWhole)
{
    const size_t logins = Logins();
    CPgUploadOSOmegamonLogin first, second;
    Sheet one = pagetest::Open(first, Obj("OS", 2));
    Sheet two = pagetest::Open(second, Obj("OS", 2));
    Type(first, CPgUploadOSOmegamonLogin::IDC_APPLID, "OSMON2");
    Type(first, CPgUploadOSOmegamonLogin::IDC_ROWS, "250");
    Type(second, CPgUploadOSOmegamonLogin::IDC_APPLID, "OSMON3");
    ASSERT_TRUE(one->ApplyChanges());
    ASSERT_EQ(Logins(), logins + 1);
    // The rows typed with the APPLID are not lost when the login is made.
    EXPECT_EQ(Stored("OMGL", int(first.LoginNumber()), "LogicalRows")->i, 250);
    EXPECT_EQ(Stored("OMGL", int(first.LoginNumber()), "OmegamonApplID")->s, "OSMON2");

    const int64_t before = Store().lastEventNo();
    EXPECT_FALSE(two->ApplyChanges());
    // No new event means that the refused attempt left no unlinked login behind.
    EXPECT_EQ(Store().lastEventNo(), before);
    EXPECT_EQ(Logins(), logins + 1);
    EXPECT_FALSE(prompts.boxes.empty());
    EXPECT_TRUE(second.IsModified());
    EXPECT_EQ(Stored("OS", 2, "OmegamonLoginID")->i, int64_t(first.LoginNumber()));
}

// Checks the right twice: first in the page, whose fields must be closed to the operator, then in
// the server, by calling the method without a page.
TEST_F(MonitorLoginPagesTest, WithoutTheRightTheFieldsAreReadOnlyAndTheServerMakesNoLogin)
{
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    {
        CPgUploadOSOmegamonLogin page;
        Sheet sheet = pagetest::Open(page, Obj("OS", 1));
        // Text fields become read-only, so their contents can still be read, while the controls in
        // the next loop are disabled.
        for (int id : {int(CPgUploadOSOmegamonLogin::IDC_APPLID), int(CPgUploadOSOmegamonLogin::IDC_ROWS),
                       int(CPgUploadOSOmegamonLogin::IDC_MONITOR_USER), int(CPgUploadOSOmegamonLogin::IDC_UPLOAD_HOST)})
            EXPECT_TRUE(Edit(page, id)->isReadOnly()) << id;
        for (int id : {int(CPgUploadOSOmegamonLogin::IDC_INTERVAL), int(CPgUploadOSOmegamonLogin::IDC_ROWS_SPIN),
                       int(CPgUploadOSOmegamonLogin::IDC_FORCE_LOGON), int(CPgUploadOSOmegamonLogin::IDC_UPLOAD_ENABLED)})
            EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
    }
    // The server checks the right again; its refusal reaches the operator
    // through the method's reporter, with the server's reason.
    const size_t logins = Logins();
    prompts.boxes.clear();
    tagMETHOD_PARAMS* result = nullptr;
    // OMGR-5 has no login, so the missing right is what stands in the way here, not an existing
    // login. The menu test below relies on it still having none.
    EXPECT_FALSE(StatusMethodCall::Run(*Obj("OMGR", 5), "CreateOmegamonLogin",
                                       {QELVariant(QELString("OPSMON")), QELVariant(QELString("00:10:00"))}, result));
    XCMETHOD_PARAMS::release(result);
    EXPECT_EQ(Logins(), logins);
    uitest::ProcessEvents();
    // Must stop the test on failure, because the lines below read the first box.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // Only the end of the text is compared, which leaves the reporter free to put its own words
    // before the server's reason.
    EXPECT_TRUE(prompts.boxes[0].text.ends_with("The user \"operator\" does not hold the right \"ftp_settings_modify\"."))
        << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    s_console.app->GetModel()->logout();
    // The console is shared, so the administrator has to be logged in again for the tests that
    // follow.
    ASSERT_TRUE(s_console.Login("admin", "admin-pw"));
}

TEST_F(MonitorLoginPagesTest, MonitorActionsInTheMenuNeedAReadyMonitorOrResource)
{
    struct Case {
        const char* cid;
        int no;
        BOOL enabled;
    };
    // The cases lean on the state earlier tests leave: OMGR-1 still has an APPLID, though a
    // different one, and none of them gives OS-1 one.
    for (const Case& c : {Case{"OMGR", 1, TRUE},    // active, login with an APPLID
                          Case{"OMGR", 3, TRUE},    // its login cannot be found: not held against it
                          Case{"OMGR", 4, FALSE},   // inactive
                          Case{"OMGR", 5, FALSE},   // no login
                          Case{"OS", 1, FALSE},     // a login without an APPLID
                          Case{"OMEG", 1, TRUE},    // a monitor, by its own test
                          Case{"OMEG", 2, FALSE},
                          Case{"UXFS", 1, FALSE}}) {  // neither
        SCOPED_TRACE(std::string(c.cid) + "-" + std::to_string(c.no));
        RPQELLOBObj obj = Obj(c.cid, c.no);
        ASSERT_TRUE(!!obj);
        EXPECT_EQ(IsMonitorConnectEnabled(obj.get(), nullptr), c.enabled);
    }
}

// The operator meets the monitor actions in the menus of the monitors and
// of the resources that log in to one: each item runs the connection method
// with its action.
TEST_F(MonitorLoginPagesTest, MonitorsAndResourcesCarryTheMonitorActionsInTheirMenus)
{
    // Each pair holds the name of a menu item and the argument that tells its action from the
    // others. All three run the same method, so the first item must read "SendMVSOmegamonConnect
    // action=1".
    const std::pair<const char*, const char*> items[] = {{"Pavis/390_PerfMonConnect", "action=1"},
                                                         {"Pavis/390_PerfMonDisconnect", "action=2"},
                                                         {"Pavis/390_PerfMonRecycle", "action=3"}};
    for (const char* cid : {"OMEG", "OMGR"}) {
        SCOPED_TRACE(cid);
        RPQELLOBObj obj = Obj(cid, 1);
        ASSERT_TRUE(!!obj);
        std::shared_ptr<DynamicMenu> menu = s_console.app->GetDynamicMenu(obj.get());
        ASSERT_TRUE(menu);
        for (const auto& [name, action] : items) {
            DynamicMenuItem* item = menu->FindItemByName(name);
            // Stops before item is dereferenced if the menu lacks it.
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->Action(), QELString("SendMVSOmegamonConnect ") + action) << name;
        }
    }
    // A class outside both has none of them.
    RPQELLOBObj other = Obj("UXFS", 1);
    ASSERT_TRUE(!!other);
    std::shared_ptr<DynamicMenu> menu = s_console.app->GetDynamicMenu(other.get());
    // Without this check a missing menu would be dereferenced below; the item has to be absent
    // from a menu that exists.
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->FindItemByName("Pavis/390_PerfMonConnect"), nullptr);
}

}  // namespace
