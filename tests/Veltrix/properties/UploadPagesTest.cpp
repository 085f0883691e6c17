// The upload security page against the stand-in request server in this
// process: what it shows (passwords only as the server's mask), what it
// writes (the fields changed, passwords sealed by the server), the
// characters its fields take, and that no log line holds a password.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <iostream>
#include <map>
#include <sstream>

#include "CPgUploadOmegamon.h"
#include "CPgUploadOmegamonLogin.h"
#include "CPgUploadSecurity.h"
#include "CQELAttributePage.h"
#include "QELLog.h"
#include "SecretValues.h"
#include "../InProcessConsole.h"
#include "PageTestSheet.h"

namespace {

using pagetest::Sheet;

// The seeded password is sealed with this key and the server is given the same one, so the tests
// can open what the server has sealed.
const std::vector<unsigned char> kKey(32, 0x3c);

// The store lives as long as the suite, and saved values carry over. The first test, for example,
// expects the seeded "OLD#PW", which the second one replaces with "NEW#PW1", so their order in the
// file matters.
class UploadPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        // Two users are needed because one test signs in as the operator to see the pages without
        // the right to change upload settings.
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        setup.addToStore = [](ReqSvrStore& store) {
            // Monitor 2 gets a user, a password and an upload user, but no upload password, so one
            // page can show both a password that is set and one that is not.
            const StoreObjId system{2, *store.classNumber("OMEG")};
            EXPECT_TRUE(store.setObjAttr(system, {*store.stringToId("OmegamonUserID"), StoreValue::ofText("OPER1")}));
            EXPECT_TRUE(store.setObjAttr(system, {*store.stringToId("OmegamonPassword"),
                                                  StoreValue::ofText(*SecretValues::seal(kKey, "OLD#PW"))}));
            EXPECT_TRUE(store.setObjAttr(system, {*store.stringToId("UploadUserID"), StoreValue::ofText("UPLD1")}));
            // The payroll line's entries for both monitors and a monitored resource.
            const auto payroll = store.findObjByName("LOB", "Payroll");
            // A fatal check inside the lambda leaves just the lambda; it keeps payroll from being
            // dereferenced below when it was not found.
            ASSERT_TRUE(payroll.has_value());
            for (const auto& [cid, no] : std::vector<std::pair<std::string, int>>{{"OMEG", 1}, {"OMEG", 2}, {"OMGR", 1}}) {
                const StoreObjId target{no, *store.classNumber(cid)};
                // The entry is a LOB object named like its target, with LinkedCID holding the
                // target's class. It is the destination of the LOBC link from the payroll line and
                // the source of the LOBL link to the target.
                const auto entry = store.createObj(
                    store.findObj(target)->name, "LOB",
                    {StoreField{*store.stringToId("LinkedCID"), StoreValue::ofText(cid)}},
                    {StoreLinkArg{"LOBC", payroll->id, StoreLinkArg::NewIsDestination, 3},
                     StoreLinkArg{"LOBL", target, StoreLinkArg::NewIsSource, 4}});
                ASSERT_TRUE(entry.has_value());
                // The number of a new entry is known only once it has been created, so it is kept
                // here for Entry to look up.
                s_entries[{cid, no}] = entry->no;
            }
        };
        ASSERT_TRUE(s_console.Start(setup));
        // The server exists only after Start, so the key is set here; the password seeded above
        // therefore had to be sealed by the test itself.
        s_console.server->service().setSecretKey(kKey);
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    // Reads the text of a monitor's attribute from the server's store. An attribute without a
    // value gives an empty string, but the name itself must be known, since its id is dereferenced
    // unchecked.
    static std::string Stored(int no, const char* attr)
    {
        return s_console.store->objAttr(StoreObjId{no, *s_console.store->classNumber("OMEG")},
                                        *s_console.store->stringToId(attr))
            .value_or(StoreValue{})
            .s;
    }
    static QLineEdit* Edit(CWnd& page, int id) { return page.GetDlgItemAs<QLineEdit>(id); }
    static RPQELLOBObj Monitor(int no) { return Obj("OMEG", no); }
    // Qt also reports a control as disabled when a widget around it is disabled.
    static bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->isEnabled(); }
    // Gives the entries in the order of the box, placeholders such as "<None>" included, so tests
    // can compare the complete list.
    static std::vector<QString> Items(CQELMetaDataCB& box)
    {
        std::vector<QString> items;
        for (int i = 0; i < box.GetCount(); ++i) items.push_back(box.Combo()->itemText(i));
        return items;
    }
    // Picks an entry as an operator would. setCurrentIndex alone does not raise activated, which
    // Qt keeps for user actions, so the signal is emitted by hand. A missing text ends this helper
    // only; the calling test goes on.
    static void Choose(CQELMetaDataCB& box, const char* text)
    {
        const int at = box.Combo()->findText(text);
        ASSERT_GE(at, 0) << text;
        box.Combo()->setCurrentIndex(at);
        emit box.Combo()->activated(at);
        uitest::ProcessEvents();
    }
    // Changes the user of the console that all tests share, so a test that signs in as someone
    // else has to sign the administrator in again at its end.
    static void SignIn(const char* user, const char* password)
    {
        s_console.app->GetModel()->logout();
        ASSERT_TRUE(s_console.Login(user, password));
    }

    static RPQELLOBObj Obj(const char* cid, int no)
    {
        // The class row is used unchecked, so cid must be a class in the metadata.
        const ObjClassRow* cls = s_console.app->GetModel()->metaDatabase().objClass(cid);
        auto* obj = dynamic_cast<QELLOBObj*>(s_console.app->GetModel()->findObj(ObjID(uint32_t(no), cls->cno)));
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    // The payroll line's entry for the object.
    static RPQELLOBObj Entry(const char* cid, int no) { return Obj("LOB", s_entries[{cid, no}]); }

    static inline viewtest::InProcessConsole s_console;
    // Filled during set-up. Entry reads it with the index operator, so a pair that was never added
    // yields number 0 and not an error.
    static inline std::map<std::pair<std::string, int>, int> s_entries;  // object: its entry's number
    uitest::PromptRecorder prompts;
};

TEST_F(UploadPagesTest, ThePageShowsTheNamesAndOnlyTheMaskOfAPassword)
{
    CPgUploadSecurity page;
    Sheet sheet = pagetest::Open(page, Monitor(2));
    EXPECT_EQ(Edit(page, CPgUploadSecurity::IDC_MONITOR_USER)->text(), "OPER1");
    EXPECT_EQ(Edit(page, CPgUploadSecurity::IDC_UPLOAD_USER)->text(), "UPLD1");
    // The field holds the mask and not the password, so even reading the control's text gives
    // nothing away.
    EXPECT_EQ(Edit(page, CPgUploadSecurity::IDC_MONITOR_PASSWORD)->text(), SecretValues::kMask);
    EXPECT_EQ(Edit(page, CPgUploadSecurity::IDC_MONITOR_PASSWORD)->echoMode(), QLineEdit::Password);
    // An unset password shows as empty and not as the mask, so the operator can tell the two
    // apart.
    EXPECT_EQ(Edit(page, CPgUploadSecurity::IDC_UPLOAD_PASSWORD)->text(), "");
    EXPECT_FALSE(page.IsModified());
    // Applying what was shown writes nothing: the mask never goes back.
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(sheet->ApplyChanges());
    // Comparing event numbers is stricter than looking for attribute writes: an event of any kind
    // during the save would fail.
    EXPECT_EQ(s_console.store->lastEventNo(), before);
    // Opens the sealed value, which shows that the mask has not been sealed and stored in place of
    // the password.
    EXPECT_EQ(SecretValues::open(kKey, Stored(2, "OmegamonPassword")), "OLD#PW");
}

TEST_F(UploadPagesTest, ChangingOnlyThePasswordWritesItSealedAndNoLogLineHoldsIt)
{
    CPgUploadSecurity page;
    Sheet sheet = pagetest::Open(page, Monitor(2));
    QLineEdit* password = Edit(page, CPgUploadSecurity::IDC_MONITOR_PASSWORD);
    // The field holds the mask at this point; without clearing it the typed keys would be added to
    // the mask.
    password->clear();
    password->setFocus();
    QTest::keyClicks(password, "new#pw1");
    // The field turns letters into capitals, so "NEW#PW1" is the text to look for in the store and
    // in the log.
    EXPECT_EQ(password->text(), "NEW#PW1");
    EXPECT_TRUE(page.IsModified());

    std::ostringstream log;
    // Error output is diverted to a string for the length of the save. The stream and the log
    // level are put back before the first check, as a fatal one would otherwise leave std::cerr
    // writing to a buffer that no longer exists.
    std::streambuf* old = std::cerr.rdbuf(log.rdbuf());
    const int level = QELLog::Level();
    QELLog::SetLevel(0);
    const int64_t before = s_console.store->lastEventNo();
    // The result is kept and checked later, when the error output is back in place.
    const bool applied = sheet->ApplyChanges();
    QELLog::SetLevel(level);
    std::cerr.rdbuf(old);

    EXPECT_TRUE(applied);
    const auto written = s_console.store->journalSince(before, 100);
    // Exactly one event is expected, so the user names on the page were not written along with the
    // password.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].attrId, *s_console.store->stringToId("OmegamonPassword"));
    const std::string stored = Stored(2, "OmegamonPassword");
    // Two separate checks: the stored text has the sealed form, and opening it with the key gives
    // what was typed.
    EXPECT_TRUE(SecretValues::isSealed(stored));
    EXPECT_EQ(SecretValues::open(kKey, stored), "NEW#PW1");
    EXPECT_EQ(log.str().find("NEW#PW1"), std::string::npos);
    // The console's model keeps no clear text either.
    const QELVField* kept = Monitor(2)->findAttribute(CQELAttributePage::AttrId("OmegamonPassword"));
    // Fatal, because the next line reads through the pointer.
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->asString(), "NEW#PW1");
}

// Without a key the server keeps no password: the save says so, the edit
// stays, and nothing claims success.
TEST_F(UploadPagesTest, APasswordTheServerDoesNotKeepIsToldAndThePageStaysModified)
{
    // Whatever the other tests wrote, the stored password must stay as it is.
    const std::string stored = Stored(2, "OmegamonPassword");
    // A sealed value must already be present, as the test compares against it after each refused
    // save.
    ASSERT_TRUE(SecretValues::isSealed(stored));
    s_console.server->service().setSecretKey({});
    // Puts the key back when the test ends, also when a fatal check leaves it early; the tests
    // that follow need a server that can seal.
    struct KeyBack {
        ~KeyBack() { s_console.server->service().setSecretKey(kKey); }
    } keyBack;
    CPgUploadSecurity security;
    CPgUploadOmegamon monitor;
    // Both pages go through the same steps, and the password field is reached by the same control
    // number on either. The casts give the list a single element type.
    for (CQELPropertyPage* page : {static_cast<CQELPropertyPage*>(&security), static_cast<CQELPropertyPage*>(&monitor)}) {
        SCOPED_TRACE(page->GetRuntimeClass()->GetName());
        Sheet sheet = pagetest::Open(*page, Monitor(2));
        QLineEdit* password = Edit(*page, CPgUploadSecurity::IDC_MONITOR_PASSWORD);
        password->clear();
        password->setFocus();
        QTest::keyClicks(password, "lost#1");
        // Messages from opening the page, or from the page before, must not count towards the one
        // box the save has to bring.
        prompts.boxes.clear();
        EXPECT_FALSE(sheet->ApplyChanges());
        EXPECT_EQ(prompts.boxes.size(), 1u);
        EXPECT_TRUE(page->IsModified());
        EXPECT_EQ(password->text(), "LOST#1");
        // Compares the sealed text itself, so sealing the old password afresh, if that changed the
        // text, would be noticed as well.
        EXPECT_EQ(Stored(2, "OmegamonPassword"), stored);
        EXPECT_NE(SecretValues::open(kKey, Stored(2, "OmegamonPassword")), "LOST#1");
    }
}

TEST_F(UploadPagesTest, NamesTakeLettersAndDigitsAndPasswordsTheNationalCharactersToo)
{
    CPgUploadSecurity page;
    Sheet sheet = pagetest::Open(page, Monitor(2));
    struct Case {
        int control;
        const char* typed;
        const char* shown;
    };
    // "ab-1#" loses the hyphen and the "#" in a name, while a password drops just the hyphen from
    // "p@s$-#9". "longer than eight" loses its spaces and stops at eight characters, giving
    // "LONGERTH".
    for (const Case& c : {Case{CPgUploadSecurity::IDC_UPLOAD_USER, "ab-1#", "AB1"},
                          Case{CPgUploadSecurity::IDC_UPLOAD_PASSWORD, "p@s$-#9", "P@S$#9"},
                          Case{CPgUploadSecurity::IDC_MONITOR_USER, "longer than eight", "LONGERTH"}}) {
        SCOPED_TRACE(c.typed);
        QLineEdit* edit = Edit(page, c.control);
        edit->clear();
        edit->setFocus();
        // The text is sent key by key, so the field has to judge each character as it would at the
        // keyboard.
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown);
    }
    // Checked once for the three cases together: it shows that refused keys beep, not which ones
    // did.
    EXPECT_FALSE(prompts.beeps.empty());
}

TEST_F(UploadPagesTest, WithoutTheRightToChangeUploadSettingsTheFieldsAreReadOnly)
{
    // The pages are opened after the change of user, and the blocks below destroy them before the
    // administrator signs in again.
    SignIn("operator", "operator-pw");
    {
        CPgUploadOmegamon page;
        Sheet sheet = pagetest::Open(page, Monitor(1));
        // Text fields are expected to be read-only, whereas the boxes and buttons in the next loop
        // are expected to be disabled.
        for (int id : {int(CPgUploadOmegamon::IDC_APPLID), int(CPgUploadOmegamon::IDC_USER), int(CPgUploadOmegamon::IDC_PASSWORD)})
            EXPECT_TRUE(Edit(page, id)->isReadOnly()) << id;
        for (int id : {int(CPgUploadOmegamon::IDC_VENDOR), int(CPgUploadOmegamon::IDC_PRODUCT),
                       int(CPgUploadOmegamon::IDC_CONNECT), int(CPgUploadOmegamon::IDC_DISCONNECT),
                       int(CPgUploadOmegamon::IDC_RECYCLE), int(CPgUploadOmegamon::IDC_REGISTER),
                       int(CPgUploadOmegamon::IDC_UNREGISTER), int(CPgUploadOmegamon::IDC_SYSPLEX)})
            EXPECT_FALSE(Enabled(page, id)) << id;
        const int64_t before = s_console.store->lastEventNo();
        // A save with nothing to write counts as a success, also for a user without the right to
        // change anything.
        EXPECT_TRUE(sheet->ApplyChanges());
        EXPECT_EQ(s_console.store->lastEventNo(), before);
    }
    {
        CPgUploadSecurity page;
        Sheet sheet = pagetest::Open(page, Monitor(2));
        for (int id : {CPgUploadSecurity::IDC_MONITOR_USER, CPgUploadSecurity::IDC_MONITOR_PASSWORD,
                       CPgUploadSecurity::IDC_UPLOAD_USER, CPgUploadSecurity::IDC_UPLOAD_PASSWORD})
            EXPECT_TRUE(Edit(page, id)->isReadOnly()) << id;
    }
    // Later tests edit and save through the same console, which they could not do as the operator.
    SignIn("admin", "admin-pw");
}

TEST_F(UploadPagesTest, MonitorActionsNeedAnActiveMonitorAnApplIdAndAKnownProduct)
{
    {
        // Monitor 1 starts with everything the actions need. The block takes away first the appl
        // id and then the product, and looks at a button after each step.
        CPgUploadOmegamon page;
        Sheet sheet = pagetest::Open(page, Monitor(1));
        EXPECT_EQ(Edit(page, CPgUploadOmegamon::IDC_APPLID)->text(), "OMEGMV1");
        EXPECT_EQ(page.ProductBox().Combo()->currentText(), "OMEGAMON II for MVS");
        EXPECT_EQ(Edit(page, CPgUploadOmegamon::IDC_STATUS)->text(), "Registered");
        EXPECT_TRUE(Enabled(page, CPgUploadOmegamon::IDC_CONNECT));
        Edit(page, CPgUploadOmegamon::IDC_APPLID)->clear();
        EXPECT_FALSE(Enabled(page, CPgUploadOmegamon::IDC_RECYCLE));
        // One character is enough to enable the actions again, and a text set by the program is
        // turned into capitals like a typed one.
        Edit(page, CPgUploadOmegamon::IDC_APPLID)->setText("o");
        EXPECT_EQ(Edit(page, CPgUploadOmegamon::IDC_APPLID)->text(), "O");
        EXPECT_TRUE(Enabled(page, CPgUploadOmegamon::IDC_RECYCLE));
        // The first product stands for none.
        page.ProductBox().Combo()->setCurrentIndex(0);
        // Setting the index does not raise this signal by itself, so it is emitted to let the page
        // take note of the choice.
        emit page.ProductBox().Combo()->activated(0);
        EXPECT_FALSE(Enabled(page, CPgUploadOmegamon::IDC_DISCONNECT));
    }
    CPgUploadOmegamon page;
    Sheet sheet = pagetest::Open(page, Monitor(2));
    // Monitor 2 is given an appl id, a vendor and a product, so its not being active is the one
    // reason left for the disabled button. Nothing is saved, and the edits end with the page.
    Edit(page, CPgUploadOmegamon::IDC_APPLID)->setText("OMEGMV2");
    // The vendor has to be chosen first, because that choice decides which products the other box
    // offers.
    Choose(page.VendorBox(), "Candle");
    Choose(page.ProductBox(), "OMEGAMON for CICS");
    EXPECT_FALSE(Enabled(page, CPgUploadOmegamon::IDC_CONNECT));  // the monitor is not active
}

TEST_F(UploadPagesTest, AVendorBringsItsOwnProductsOrTheUnknownOnesDisabled)
{
    CPgUploadOmegamon page;
    Sheet sheet = pagetest::Open(page, Monitor(2));
    Choose(page.VendorBox(), "Landmark");
    EXPECT_EQ(Items(page.ProductBox()), (std::vector<QString>{"<None>", "Performance Management for MVS"}));
    EXPECT_TRUE(Enabled(page, CPgUploadOmegamon::IDC_PRODUCT));
    // For this vendor the box holds the single entry "<Unknown>" and is disabled, so there is
    // nothing to choose.
    Choose(page.VendorBox(), "Other");
    EXPECT_EQ(Items(page.ProductBox()), std::vector<QString>{"<Unknown>"});
    EXPECT_FALSE(Enabled(page, CPgUploadOmegamon::IDC_PRODUCT));
    // Only the vendor and product are written.
    Choose(page.VendorBox(), "Landmark");
    Choose(page.ProductBox(), "Performance Management for MVS");
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(sheet->ApplyChanges());
    std::vector<std::string> written;
    for (const JournalEntry& e : s_console.store->journalSince(before, 100))
        written.push_back(s_console.store->idToString(e.attrId).value_or("?"));
    // Events are not filtered by kind here, so anything else the save did would appear in the
    // list. The vendor has to come before the product.
    EXPECT_EQ(written, (std::vector<std::string>{"PerfMonVendor", "PerfMonProduct"}));
}

TEST_F(UploadPagesTest, ConnectWritesTheEditsFirstAndActsOnTheSheetsOwnMonitor)
{
    CPgUploadOmegamon page;
    Sheet sheet = pagetest::Open(page, Monitor(1));
    // Leaves an unsaved edit on the page, which the button pressed next has to save before it
    // acts.
    Edit(page, CPgUploadOmegamon::IDC_USER)->setText("OPER2");
    const int64_t before = s_console.store->lastEventNo();
    QTest::mouseClick(page.GetDlgItemAs<QPushButton>(CPgUploadOmegamon::IDC_DISCONNECT), Qt::LeftButton);
    uitest::ProcessEvents();
    std::vector<std::pair<std::string, int>> written;
    for (const JournalEntry& e : s_console.store->journalSince(before, 100))
        written.push_back({s_console.store->idToString(e.attrId).value_or("?"), int(e.obj.no)});
    // The order is part of the check: the edited user is written first and the state second, both
    // on object 1.
    EXPECT_EQ(written, (std::vector<std::pair<std::string, int>>{{"OmegamonUserID", 1}, {"CurrentState", 1}}));
    EXPECT_FALSE(page.IsModified());
    EXPECT_TRUE(prompts.boxes.empty());
    // Connect is pressed after Disconnect, which also leaves monitor 1 active, as the later test
    // with the entries expects.
    QTest::mouseClick(page.GetDlgItemAs<QPushButton>(CPgUploadOmegamon::IDC_CONNECT), Qt::LeftButton);
    uitest::ProcessEvents();
    EXPECT_EQ(s_console.store->objAttr(StoreObjId{1, *s_console.store->classNumber("OMEG")},
                                       *s_console.store->stringToId("CurrentState"))
                  ->s,
              "CICS/STCR-1/STTP-9/T/State");
    // The sysplex switch was not touched, so never written.
    for (const JournalEntry& e : s_console.store->journalSince(before, 100))
        EXPECT_NE(e.attrId, *s_console.store->stringToId("SysplexResource"));
}

TEST_F(UploadPagesTest, RegisterAndUnregisterRunOnTheSheetsObjectAndAChangedSysplexBoxIsWritten)
{
    CPgUploadOmegamon page;
    Sheet sheet = pagetest::Open(page, Monitor(2));
    // The ids are looked up once; both helpers below work with the numbers.
    const int status = *s_console.store->stringToId("ConsoleTrapStatus"),
              sysplex = *s_console.store->stringToId("SysplexResource");
    // Reads a number of monitor 2 from the store; an attribute that has no value counts as 0.
    auto stored = [&](int attr) {
        return s_console.store->objAttr(StoreObjId{2, *s_console.store->classNumber("OMEG")}, attr)
            .value_or(StoreValue{})
            .i;
    };
    // Pairs each attribute with the number of the object it was written on, so a write to the
    // wrong monitor shows.
    auto written = [&](int64_t since) {
        std::vector<std::pair<std::string, int>> w;
        for (const JournalEntry& e : s_console.store->journalSince(since, 100))
            w.push_back({s_console.store->idToString(e.attrId).value_or("?"), int(e.obj.no)});
        return w;
    };
    struct Case {
        int button;
        int64_t status;
        const char* shown;
    } cases[] = {{CPgUploadOmegamon::IDC_REGISTER, 1, "Registered"},
                 {CPgUploadOmegamon::IDC_UNREGISTER, 0, "Not Registered"},
                 {CPgUploadOmegamon::IDC_REGISTER, 1, "Registered"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Both buttons have to be usable whatever the present status is; a click on a disabled one
        // would do nothing.
        ASSERT_TRUE(Enabled(page, c.button));
        const int64_t before = s_console.store->lastEventNo();
        QTest::mouseClick(page.GetDlgItemAs<QPushButton>(c.button), Qt::LeftButton);
        uitest::ProcessEvents();
        EXPECT_EQ(stored(status), c.status);
        EXPECT_EQ(Edit(page, CPgUploadOmegamon::IDC_STATUS)->text(), c.shown) << "the page reloaded";
        EXPECT_EQ(written(before), (std::vector<std::pair<std::string, int>>{{"ConsoleTrapStatus", 2}}));
    }
    EXPECT_TRUE(prompts.boxes.empty());

    // The sysplex box: what the operator changed is written, and nothing else.
    auto* box = page.GetDlgItemAs<QCheckBox>(CPgUploadOmegamon::IDC_SYSPLEX);
    ASSERT_NE(box, nullptr);
    // The old value is read first and the check asks for its opposite, so the test does not depend
    // on how the box started: 0 becomes 1, and anything else becomes 0.
    const int64_t was = stored(sysplex);
    box->click();
    uitest::ProcessEvents();
    EXPECT_TRUE(page.IsModified());
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(written(before), (std::vector<std::pair<std::string, int>>{{"SysplexResource", 2}}));
    EXPECT_EQ(stored(sysplex), was ? 0 : 1);
    // Saving the box must not touch the status, which is still 1 from the last Register.
    EXPECT_EQ(stored(status), 1);
}

// A monitor's or resource's pages opened on a line-of-business entry for it
// show, write and act on the object the entry stands for, as on its own
// sheet; the menu's test of the monitor actions answers for an entry what
// it answers for its object.
TEST_F(UploadPagesTest, OnAnEntryThePagesShowWriteAndActOnTheObjectItStandsFor)
{
    // Describes each event in the form "OmegamonUserID of OMEG-1". With the class in the text, a
    // write that landed on the LOB entry would not match.
    auto written = [&](int64_t since) {
        std::vector<std::string> w;
        for (const JournalEntry& e : s_console.store->journalSince(since, 100))
            w.push_back(s_console.store->idToString(e.attrId).value_or("?") + " of " +
                        s_console.store->findObj(e.obj)->cid + "-" + std::to_string(e.obj.no));
        return w;
    };
    {
        CPgUploadOmegamon page;
        Sheet sheet = pagetest::Open(page, Entry("OMEG", 1));
        EXPECT_EQ(Edit(page, CPgUploadOmegamon::IDC_APPLID)->text(), "OMEGMV1");
        EXPECT_EQ(Edit(page, CPgUploadOmegamon::IDC_USER)->text(), "OPER1");
        EXPECT_EQ(page.ProductBox().Combo()->currentText(), "OMEGAMON II for MVS");
        EXPECT_EQ(Edit(page, CPgUploadOmegamon::IDC_STATUS)->text(), "Registered");
        EXPECT_TRUE(page.IsDlgButtonChecked(CPgUploadOmegamon::IDC_SYSPLEX));
        EXPECT_TRUE(Enabled(page, CPgUploadOmegamon::IDC_CONNECT)) << "the monitor is active";
        Edit(page, CPgUploadOmegamon::IDC_USER)->setText("OPER3");
        const int64_t before = s_console.store->lastEventNo();
        EXPECT_TRUE(sheet->ApplyChanges());
        // The page was opened on the entry, yet the one write has to be on the monitor behind it.
        EXPECT_EQ(written(before), std::vector<std::string>{"OmegamonUserID of OMEG-1"});
        EXPECT_EQ(Stored(1, "OmegamonUserID"), "OPER3");
    }
    {
        CPgUploadOmegamon page;
        Sheet sheet = pagetest::Open(page, Entry("OMEG", 2));
        const int64_t before = s_console.store->lastEventNo();
        // The test before has left monitor 2 registered, so this click has a status to change; the
        // page must then show the new one without being reopened.
        QTest::mouseClick(page.GetDlgItemAs<QPushButton>(CPgUploadOmegamon::IDC_UNREGISTER), Qt::LeftButton);
        uitest::ProcessEvents();
        EXPECT_EQ(written(before), std::vector<std::string>{"ConsoleTrapStatus of OMEG-2"});
        EXPECT_EQ(Edit(page, CPgUploadOmegamon::IDC_STATUS)->text(), "Not Registered") << "the page reloaded";
    }
    {
        CPgUploadSecurity page;
        Sheet sheet = pagetest::Open(page, Entry("OMEG", 2));
        // These are the values seeded on monitor 2 itself, so showing them proves that the page
        // has followed the link from the entry.
        EXPECT_EQ(Edit(page, CPgUploadSecurity::IDC_MONITOR_USER)->text(), "OPER1");
        EXPECT_EQ(Edit(page, CPgUploadSecurity::IDC_UPLOAD_USER)->text(), "UPLD1");
    }
    {
        CPgUploadOmegamonLogin page;
        Sheet sheet = pagetest::Open(page, Entry("OMGR", 1));
        EXPECT_EQ(Edit(page, CPgUploadOmegamonLogin::IDC_APPLID)->text(), "OMEGRES1");
        EXPECT_EQ(Edit(page, CPgUploadOmegamonLogin::IDC_ROWS)->text(), "500");
        EXPECT_EQ(page.LoginNumber(), 1u);
        // Ticks the box as a user would, so the page notices the change; the save then has this
        // single attribute to write.
        page.GetDlgItemAs<QCheckBox>(CPgUploadOmegamonLogin::IDC_FORCE_LOGON)->click();
        const int64_t before = s_console.store->lastEventNo();
        EXPECT_TRUE(sheet->ApplyChanges());
        EXPECT_EQ(written(before), std::vector<std::string>{"LogonToLocalPM of OMGR-1"});
    }
    // The blocks above never clear the recorder, so this covers all of them. The text of the first
    // box is printed on failure, and the test for an empty list keeps front from being called on
    // one.
    EXPECT_TRUE(prompts.boxes.empty()) << (prompts.boxes.empty() ? QELString() : prompts.boxes.front().text);
    for (int no : {1, 2}) {
        SCOPED_TRACE(no);
        // The object returned by each call lives until the end of the full expression, so the
        // pointer taken from it stays valid while the function runs.
        EXPECT_EQ(CPgUploadOmegamon::IsConnectEnabled(Entry("OMEG", no).get(), nullptr),
                  CPgUploadOmegamon::IsConnectEnabled(Obj("OMEG", no).get(), nullptr));
    }
    // Agreement alone would also hold if every answer were false, so the expected answers are
    // stated too: monitor 1 is active and monitor 2 is not.
    EXPECT_TRUE(CPgUploadOmegamon::IsConnectEnabled(Entry("OMEG", 1).get(), nullptr));
    EXPECT_FALSE(CPgUploadOmegamon::IsConnectEnabled(Entry("OMEG", 2).get(), nullptr));
    EXPECT_TRUE(CPgUploadOmegamonLogin::IsConnectEnabled(Entry("OMGR", 1).get(), nullptr));
}

}  // namespace
