// The "Tasks" page and the scheduled task dialog against the stand-in
// request server (in this process) with the sample tasks of SYSA: the list
// and its texts, what the dialog writes for each kind of frequency, that an
// unchanged task saves back unchanged, the schedules it refuses, run and
// stop by right and tag, deletion of exactly the chosen tasks, times under
// zones with daylight-saving gaps at midnight and at 02:00, and changes that
// another console makes while the dialog is open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>
#include <cstdlib>

#include "support/LayoutCheck.h"
#include "CCreateScheduledTaskDlg.h"
#include "CPgFreqMonthly.h"
#include "CPgFreqOneTime.h"
#include "CPgFreqWeekly.h"
#include "CPgScheduledTasks.h"
#include "CQELPropertySheet.h"
#include "DateTimePickerWidget.h"
#include "QELAuthorization.h"
#include "ReqSvrClient.h"
#include "BatchPageFixture.h"

#include "../../fixtures/ZoneScope.h"

namespace {

using D = CCreateScheduledTaskDlg;
// Works the Tasks page and the scheduled task dialog through their controls and compares the
// outcome with the numbers and texts in the server's store. A store id is a number with a class,
// so {1, kMVSS} is SYSA. NewDialog opens a dialog for a new or an existing task, FillCommon sets
// what the cases have in common, the case adds its own settings, and SaveDialogData or OnOK writes
// the task. The store lives as long as the suite, so the run and deletion tests use systems of
// their own and the test that alters a sample task puts it back.
constexpr int16_t kMVSS = 20, kSTSK = 3400;

class ScheduledTasksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_console.Start(batchtest::SampleUsers()));
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    // Some tests end with the operator signed in or with a changed right in the console, so each
    // test hands the console on with the administrator signed in.
    void TearDown() override { SignIn("admin", "admin-pw"); }

    using Sheet = batchtest::Sheet;

    static RPQELLOBObj Obj(int16_t cls, int no) { return batchtest::Obj(s_console, cls, no); }
    static Sheet Open(CPgScheduledTasks& page, const RPQELLOBObj& obj) { return batchtest::Open(page, obj); }
    // Logs the present user out before the new login. A failed login is recorded without ending
    // the test, so the checks after it may fail as a consequence.
    static void SignIn(const char* user, const char* password)
    {
        s_console.app->GetModel()->logout();
        EXPECT_TRUE(s_console.Login(user, password));
    }
    static int32_t Attr(const char* name) { return s_console.store->stringToId(name).value_or(0); }
    static std::optional<StoreValue> Stored(StoreObjId id, const char* attr) { return s_console.store->objAttr(id, Attr(attr)); }
    // A missing attribute gives the number of a default StoreValue. Use Stored where an absent
    // value has to be told from a stored one.
    static int64_t StoredNumber(StoreObjId id, const char* attr) { return Stored(id, attr).value_or(StoreValue{}).i; }
    static StoreObjId TaskId(const RPQELLOBObj& task) { return {int32_t(task->objID().objNum()), kSTSK}; }
    // The tasks the server keeps below an object.
    static std::vector<StoreObjId> TasksOf(StoreObjId target)
    {
        std::vector<StoreObjId> tasks;
        // The search takes the links that start at the target, and the class of their far end then
        // picks out the tasks, so other objects below the target are not counted.
        for (const StoreLink& l : s_console.store->findLinks("", target, std::nullopt))
            if (l.dst.cls == kSTSK) tasks.push_back(l.dst);
        return tasks;
    }
    // Makes the task directly in the store and links it below the target, so neither the dialog
    // nor the user's right plays a part. The command names the target's number: for {2, kMVSS} it
    // is _SendMVSFileStatusReq 'MVSS',2,@FileName='X'. If the store makes no object, the failure
    // is recorded and a default id is returned.
    static StoreObjId AddTask(StoreObjId target, const char* description, const char* tag)
    {
        auto id = s_console.store->createObj(
            "", "STSK",
            {{Attr("description"), StoreValue::ofText(description)}, {Attr("tagadditionalinfo"), StoreValue::ofText(tag)},
             {Attr("command"), StoreValue::ofText("_SendMVSFileStatusReq 'MVSS'," + std::to_string(target.no) +
                                                  ",@FileName='X'")}},
            {StoreLinkArg{"STKL", target, StoreLinkArg::NewIsDestination, 1}});
        EXPECT_TRUE(id);
        return id.value_or(StoreObjId{});
    }

    // A dialog on SYSA, shown; it deletes itself when closed.
    static D* NewDialog(const RPQELLOBObj& task = RPQELLOBObj())
    {
        auto* dlg = new D(nullptr);
        // Target and task are handed over before Create. The empty task that NewDialog has as its
        // default stands for a new one.
        dlg->SetTarget(Obj(kMVSS, 1));
        dlg->SetTask(task);
        EXPECT_TRUE(dlg->Create());
        return dlg;
    }
    static void Click(CWnd& w, int id) { w.GetDlgItemAs<QAbstractButton>(id)->click(); }
    static void SetText(CWnd& w, int id, const char* text) { w.GetDlgItemAs<QLineEdit>(id)->setText(text); }
    static void ChooseByText(QComboBox* box, const char* text)
    {
        const int i = box->findText(text);
        // Collected for the failure message alone, which then lists what the box did offer.
        QStringList items;
        for (int k = 0; k < box->count(); ++k) items << box->itemText(k);
        ASSERT_GE(i, 0) << text << " among " << items.join("/").toStdString();
        box->setCurrentIndex(i);
        // In Qt, setCurrentIndex does not send activated, which is kept for a choice by the user.
        // It is sent by hand so that a handler waiting for such a choice runs.
        emit box->activated(i);
    }
    // Description, the first schedulable method and a start date.
    static void FillCommon(D& dlg, const char* description)
    {
        SetText(dlg, D::IDC_DESCRIPTION, description);
        // None of the method's parameters is filled in, so the call saved for SYSA is just
        // _SendMVSFileStatusReq 'MVSS',1, as a later test expects.
        ChooseByText(dlg.GetDlgItemAs<QComboBox>(D::IDC_METHODS), "Ask an MVS system for the status of a file");
        // A recurring task stores this day as activestartdate 20241201. The noon in the value does
        // not reach the stored time, which comes from the fields of the frequency.
        dynamic_cast<DateTimePickerWidget*>(dlg.GetDlgItem(D::IDC_START_DATE))
            ->SetValue(QDateTime(QDate(2024, 12, 1), QTime(12, 0)));
    }
    // Finds the row by its description in column 1 and returns the first match. With no match it
    // records a failure and returns -1.
    static int Row(CPgScheduledTasks& page, const char* description)
    {
        auto& list = page.List();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.DisplayText(i, 1) == description) return i;
        ADD_FAILURE() << description;
        return -1;
    }
    // Gives the row focus and selection together. The last argument says which states the call may
    // change; the deletion test uses that to set the two apart.
    static void Focus(CPgScheduledTasks& page, int row)
    {
        page.List().SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

TEST_F(ScheduledTasksTest, ThePageListsTheTasksOfItsObjectWithTheirTexts)
{
    CPgScheduledTasks page;
    Sheet sheet = Open(page, Obj(kMVSS, 1));
    auto& list = page.List();
    // Seven of the eight tasks are in the table below. The eighth, "Spool check every 2 hours",
    // serves the check for grey rows.
    ASSERT_EQ(list.GetItemCount(), 8);
    // Without Shift and Ctrl held the list has its six columns.
    EXPECT_EQ(list.GetHeaderItemCount(), 6);
    struct Case {
        const char* description;
        const char* frequency;
        const char* status;
        // Whether the last run in column 3 has a text; it must be empty for the two tasks that
        // have not run.
        bool ran;
    };
    // One status is shown as the number 7 where the others that ran have a word, so a code without
    // a word must still appear in the list.
    const Case cases[] = {{"Parmlib status at midnight", "Daily", "Succeeded", true},
                          {"Payroll master every 15 minutes", "Daily", "Failed", true},
                          {"Catalog backup Mon, Wed, Fri", "Weekly", "Retry", true},
                          {"Month-end audit", "Monthly", "Canceled", true},
                          {"Last Friday capacity report", "Monthly Relative", "7", true},
                          {"New Year check at midnight", "One Time", "", false},
                          {"File status on request", "On Demand", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const int row = Row(page, c.description);
        EXPECT_EQ(list.DisplayText(row, 2), c.frequency);
        EXPECT_EQ(list.DisplayText(row, 4), c.status);
        EXPECT_EQ(list.DisplayText(row, 3).empty(), !c.ran);
    }
    // An operator sees the tasks only administrators may run in grey.
    list.SetMayModify(false);
    EXPECT_TRUE(list.IsGreyed(list.AttributeContainer(Row(page, "Payroll master every 15 minutes"))));
    EXPECT_FALSE(list.IsGreyed(list.AttributeContainer(Row(page, "Spool check every 2 hours"))));
    list.SetMayModify(true);
    uitest::ProcessEvents();
    // Every column in sight at first show, Next Run too.
    EXPECT_TRUE(uitest::ColumnsCutByEdge(list.GetView()).isEmpty())
        << uitest::ColumnsCutByEdge(list.GetView()).join(", ").toStdString();
    // An image that loads proves that the picture was written and can be read; its content is not
    // compared.
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(sheet->GetWidget(), "scheduled-tasks-page")).isNull());
}

// Times and dates typed key by key into the dialog, each field entered by
// Tab or by a click, are what the server stores; a time no clock holds is
// refused with a beep and no task is made.
TEST_F(ScheduledTasksTest, TypedTimesAreStoredAsTyped)
{
    using uitest::Entered;
    // With every false only the two choices are clicked and the case sets the time itself. With
    // every true the window is 00:15 to 18:00 in steps of 15 minutes, so a case that types one end
    // finds the other stored as 1500 or 180000.
    auto daily = [](D& d, bool every) {
        Click(d, D::IDC_DAILY);
        Click(d, every ? D::IDC_OCCURS_EVERY : D::IDC_OCCURS_ONCE);
        if (!every) return;
        SetText(d, D::IDC_EVERY, "15");
        ChooseByText(d.GetDlgItemAs<QComboBox>(D::IDC_UNIT), "Minute(s)");
        d.GetDlgItemAs<QDateTimeEdit>(D::IDC_STARTING_AT)->setTime(QTime(0, 15));
        d.GetDlgItemAs<QDateTimeEdit>(D::IDC_ENDING_AT)->setTime(QTime(18, 0));
    };
    // Sets 00:15 before it hands back the field to type into, so the case that types a date finds
    // the time 1500 stored beside it.
    auto oneTime = [](D& d, int id) -> QWidget* {
        Click(d, D::IDC_ONE_TIME);
        CWnd* page = d.Pages().GetPage(1);
        page->GetDlgItemAs<QDateTimeEdit>(CPgFreqOneTime::IDC_AT_TIME)->setTime(QTime(0, 15));
        return page->GetDlgItem(id);
    };
    struct Case {
        const char* what;
        std::function<QWidget*(D&)> field;
        Entered entered;
        const char* keys;
        // Times are kept as hours, minutes and seconds run together, so 01:30:00 is 13000 and
        // 07:45:00 is 74500. Dates are kept as year, month and day, so 3/2/2025 read day first is
        // 20250203.
        std::vector<std::pair<const char*, int64_t>> stored;  // empty: refused
    };
    const Case cases[] = {
        {"once at, by Tab", [&](D& d) { daily(d, false); d.GetDlgItemAs<QDateTimeEdit>(D::IDC_ONCE_AT)->setTime(QTime(0, 15)); return d.GetDlgItem(D::IDC_ONCE_AT); },
         Entered::ByTab, "01:30:00", {{"activestarttimeofday", 13000}}},
        {"once at, by a click", [&](D& d) { daily(d, false); d.GetDlgItemAs<QDateTimeEdit>(D::IDC_ONCE_AT)->setTime(QTime(6, 0)); return d.GetDlgItem(D::IDC_ONCE_AT); },
         Entered::ByClick, "07:45:00", {{"activestarttimeofday", 74500}}},
        {"starting at", [&](D& d) { daily(d, true); return d.GetDlgItem(D::IDC_STARTING_AT); },
         Entered::ByClick, "013000", {{"activestarttimeofday", 13000}, {"activeendtimeofday", 180000}}},
        {"ending at", [&](D& d) { daily(d, true); return d.GetDlgItem(D::IDC_ENDING_AT); },
         Entered::ByTab, "07:45:00", {{"activestarttimeofday", 1500}, {"activeendtimeofday", 74500}}},
        {"the one time's At Time", [&](D& d) { return oneTime(d, CPgFreqOneTime::IDC_AT_TIME); },
         Entered::ByTab, "01:30:00", {{"activestarttimeofday", 13000}}},
        {"the one time's On Date", [&](D& d) { return oneTime(d, CPgFreqOneTime::IDC_ON_DATE); },
         Entered::ByClick, "3/2/2025", {{"activestartdate", 20250203}, {"activestarttimeofday", 1500}}},
        {"once at, refused", [&](D& d) { daily(d, false); return d.GetDlgItem(D::IDC_ONCE_AT); },
         Entered::ByTab, "24:00:00", {}},
        {"the one time's At Time, refused", [&](D& d) { return oneTime(d, CPgFreqOneTime::IDC_AT_TIME); },
         Entered::ByClick, "08:60", {}},
    };
    // A day-first reader's dates, for the time of the test.
    struct DayFirst {
        DayFirst() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
        // Runs on every way out of the test, also when an ASSERT ends it early, so the day-first
        // locale does not reach the tests that follow.
        ~DayFirst() { QLocale::setDefault(QLocale::system()); }
    } dayFirst;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D* dlg = NewDialog();
        FillCommon(*dlg, c.what);
        // Sets up the frequency and returns the widget to type into. It follows FillCommon, so the
        // case has the last word on the fields.
        QWidget* field = c.field(*dlg);
        prompts.beeps.clear();
        ASSERT_TRUE(uitest::TypeInto(field, c.entered, c.keys));
        // Counted just before the save, since the accepted cases each leave one more task below
        // SYSA.
        const size_t tasks = TasksOf(StoreObjId{1, kMVSS}).size();
        // An empty list of stored values marks a refusal, so the save must succeed exactly when
        // the list has entries.
        EXPECT_EQ(dlg->SaveDialogData(), !c.stored.empty());
        if (c.stored.empty()) {
            EXPECT_FALSE(prompts.beeps.empty());
            EXPECT_EQ(TasksOf(StoreObjId{1, kMVSS}).size(), tasks);
            EXPECT_EQ(qobject_cast<QDateTimeEdit*>(field)->text(), c.keys);  // kept to be corrected
        } else {
            // Created gives the task that the save made. It is asserted first because TaskId goes
            // through it to read the number.
            ASSERT_TRUE(dlg->Created());
            const StoreObjId id = TaskId(dlg->Created());
            for (const auto& [attr, value] : c.stored) EXPECT_EQ(StoredNumber(id, attr), value) << attr;
        }
        dlg->DestroyWindow();
        // Lets whatever the closing left queued run before the next case opens its dialog.
        uitest::ProcessEvents();
    }
}

TEST_F(ScheduledTasksTest, TheDialogWritesEachFrequencyAsTheServerReadsIt)
{
    struct Case {
        const char* what;
        std::function<void(D&)> set;
        // Just the attributes that a case is about; the others are not compared.
        std::vector<std::pair<const char*, int64_t>> stored;
    };
    // Taken together the cases show the codes of freqtype: 1 for one time, 4 for daily, 8 for
    // weekly and 32 for monthly relative.
    const Case cases[] = {
        {"once a day at 06:30",
         [](D& d) {
             Click(d, D::IDC_DAILY);
             // Once a day has no window: freqsubtype is 1, the interval 0 and the end time 235959.
             // With no end date chosen, activeenddate is 99991231.
             Click(d, D::IDC_OCCURS_ONCE);
             d.GetDlgItemAs<QDateTimeEdit>(D::IDC_ONCE_AT)->setTime(QTime(6, 30));
         },
         {{"freqtype", 4}, {"freqsubtype", 1}, {"activestarttimeofday", 63000}, {"activeendtimeofday", 235959},
          {"freqsubinterval", 0}, {"freqinterval", 1}, {"activestartdate", 20241201}, {"activeenddate", 99991231}}},
        {"Mon, Wed and Fri every 2 weeks",
         [](D& d) {
             Click(d, D::IDC_WEEKLY);
             auto* page = d.Pages().GetPage(3);
             SetText(*page, CPgFreqWeekly::IDC_WEEKS, "2");
             // A new dialog has Sunday ticked, so it is cleared first. Each day is one bit of
             // freqinterval: Monday 2, Wednesday 8 and Friday 32 make 42, and Sunday left on would
             // make it 43.
             page->CheckDlgButton(CPgFreqWeekly::IDC_SUN, 0);
             for (int id : {CPgFreqWeekly::IDC_MON, CPgFreqWeekly::IDC_WED, CPgFreqWeekly::IDC_FRI})
                 page->CheckDlgButton(id, 1);
         },
         {{"freqtype", 8}, {"freqrecurrencefactor", 2}, {"freqinterval", 42}}},
        {"every 15 minutes by the unit's code",
         [](D& d) {
             Click(d, D::IDC_DAILY);
             Click(d, D::IDC_OCCURS_EVERY);
             SetText(d, D::IDC_EVERY, "15");
             ChooseByText(d.GetDlgItemAs<QComboBox>(D::IDC_UNIT), "Minute(s)");
             d.GetDlgItemAs<QDateTimeEdit>(D::IDC_STARTING_AT)->setTime(QTime(8, 0));
             d.GetDlgItemAs<QDateTimeEdit>(D::IDC_ENDING_AT)->setTime(QTime(18, 0));
         },
         {{"freqsubtype", 4}, {"freqsubinterval", 15}, {"activestarttimeofday", 80000}, {"activeendtimeofday", 180000}}},
        {"every 2 hours",
         [](D& d) {
             Click(d, D::IDC_DAILY);
             Click(d, D::IDC_OCCURS_EVERY);
             SetText(d, D::IDC_EVERY, "2");
             // The unit decides freqsubtype, 8 for hours against 4 for minutes. The number typed
             // beside it goes to freqsubinterval unconverted, here 2.
             ChooseByText(d.GetDlgItemAs<QComboBox>(D::IDC_UNIT), "Hour(s)");
         },
         {{"freqsubtype", 8}, {"freqsubinterval", 2}}},
        {"the last Friday of every 3 months",
         [](D& d) {
             Click(d, D::IDC_MONTHLY);
             auto* page = dynamic_cast<CPgFreqMonthly*>(d.Pages().GetPage(4));
             Click(*page, CPgFreqMonthly::IDC_MODE_RELATIVE);
             // "Last" is stored as 16 in freqrelativeinterval. Friday is the plain number 6 in
             // freqinterval here, not the bit 32 that the weekly case has for it.
             ChooseByText(page->GetDlgItemAs<QComboBox>(CPgFreqMonthly::IDC_RELATIVE), "Last");
             ChooseByText(page->GetDlgItemAs<QComboBox>(CPgFreqMonthly::IDC_KIND), "Friday");
             SetText(*page, CPgFreqMonthly::IDC_REL_MONTHS, "3");
         },
         {{"freqtype", 32}, {"freqrelativeinterval", 16}, {"freqinterval", 6}, {"freqrecurrencefactor", 3}}},
        {"one time, whatever the end date says",
         [](D& d) {
             Click(d, D::IDC_ONE_TIME);
             auto* page = d.Pages().GetPage(1);
             // This date takes the place of the start date from FillCommon, so activestartdate is
             // 20250203 and not 20241201.
             page->GetDlgItemAs<QDateTimeEdit>(CPgFreqOneTime::IDC_ON_DATE)->setDate(QDate(2025, 2, 3));
             page->GetDlgItemAs<QDateTimeEdit>(CPgFreqOneTime::IDC_AT_TIME)->setTime(QTime(0, 0));
             // Chooses an end date on purpose. A one time task must still be stored with 99991231,
             // as if none had been chosen.
             Click(d, D::IDC_END_DATE_CHOICE);
         },
         {{"freqtype", 1}, {"activestartdate", 20250203}, {"activestarttimeofday", 0}, {"activeenddate", 99991231},
          {"activeendtimeofday", 235959}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D* dlg = NewDialog();
        FillCommon(*dlg, c.what);
        c.set(*dlg);
        // The values were set straight on the controls, so the button is brought up to date by
        // hand before its state is checked.
        dlg->UpdateOkButton();
        EXPECT_TRUE(dlg->GetDlgItem(IDOK)->isEnabled());
        ASSERT_TRUE(dlg->SaveDialogData());
        ASSERT_TRUE(dlg->Created());
        const StoreObjId id = TaskId(dlg->Created());
        for (const auto& [attr, value] : c.stored) EXPECT_EQ(StoredNumber(id, attr), value) << attr;
        EXPECT_EQ(Stored(id, "command").value_or(StoreValue{}).s, "_SendMVSFileStatusReq 'MVSS',1");
        dlg->DestroyWindow();
        uitest::ProcessEvents();
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ScheduledTasksTest, AnUnchangedTaskSavesBackUnchangedForEveryKindOfTask)
{
    for (int no = 1; no <= 8; ++no) {
        SCOPED_TRACE(no);
        const StoreObjId id{no, kSTSK};
        // A copy of all attributes taken before the dialog opens, so a change made by opening
        // would show up as well as one made by saving.
        const std::vector<StoreField> before = s_console.store->objAttrs(id);
        D* dlg = NewDialog(Obj(kSTSK, no));
        // The method is found again, also from a call that begins with the class code.
        const MethodRow* method = nullptr;
        // The method pointer is checked before its name is read, because a call that was not
        // recognised could leave it null.
        EXPECT_TRUE(dlg->Methods().GetCurItem(method) && method && method->name == "SendMVSFileStatusReq");
        EXPECT_TRUE(dlg->SaveDialogData());
        const std::vector<StoreField> after = s_console.store->objAttrs(id);
        // Equal sizes show that no attribute was added or dropped. They also have to be certain
        // before the loop, which uses one index for both vectors.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].attrId, before[i].attrId);
            EXPECT_EQ(after[i].value, before[i].value) << *s_console.store->idToString(before[i].attrId);
        }
        dlg->DestroyWindow();
        uitest::ProcessEvents();
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

// The dialog is modeless and the task live: what another console changes
// while the dialog is open stays, when the operator changed something else.
TEST_F(ScheduledTasksTest, AChangeAnotherConsoleMadeWhileTheDialogWasOpenIsNotWrittenBack)
{
    // A second client of the same server, reached by local RPC with a login of its own, plays the
    // other console. The endpoint is set before initialize, which connects with it.
    ReqSvrClient other(nullptr, nullptr, "ncalrpc", 0, 2000, 2);
    other.SetEndpoint("veltrix-reqsvr");
    ASSERT_TRUE(other.initialize());
    int32_t level = 0;
    char* text = nullptr;
    ASSERT_EQ(other.Login(nullptr, "admin", "admin-pw", "", "", &level, &text, nullptr), QEL_RET_SUCCESS);
    // The login hands out a text that belongs to the caller, and the client's own Free releases
    // it.
    ReqSvrClient::Free(text);
    const StoreObjId id{1, kSTSK};
    // Writes one attribute through the other client. The field only points at x, so x has to live
    // until SetObjAttr has returned; freeXmit then releases what fromTargetToXmit put into it.
    auto setElsewhere = [&](const char* attr, const QELVariant& value) {
        tagSTRUCT_OBJID task{id.no, id.cls};
        tagQELVARIANT x{};
        value.fromTargetToXmit(&x);
        tagQELVFIELD field{Attr(attr), &x};
        EXPECT_EQ(other.SetObjAttr(&task, &field, 0), QEL_RET_SUCCESS) << attr;
        QELVariant::freeXmit(&x);
    };
    const char* elsewhereCall = "_SendMVSFileStatusReq 'MVSS',1,@FileName='SYS1.PROCLIB',@Priority=2";

    RPQELLOBObj task = Obj(kSTSK, 1);
    // Opened before the changes, so the dialog starts from the old description and the old call.
    D* dlg = NewDialog(task);
    ASSERT_EQ(dlg->GetDlgItemText(D::IDC_DESCRIPTION), "Parmlib status at midnight");
    // Kept for the end of the test, where the sample's call is written back.
    const QELString loadedCall = Stored(id, "command").value_or(StoreValue{}).s;
    setElsewhere("description", QELVariant(QELString("Parmlib status, changed elsewhere")));
    setElsewhere("command", QELVariant(QELString(elsewhereCall)));
    // The console hears of both changes while the dialog is open.
    ASSERT_TRUE(uitest::ProcessUntil(
        [&] {
            // Looked up afresh at each turn and checked for null, so no pointer to a field is held
            // while updates come in. The wait gives up after 15 seconds.
            const QELVField* d = task->findAttribute(uint32_t(Attr("description")));
            const QELVField* c = task->findAttribute(uint32_t(Attr("command")));
            return d && c && d->asString() == "Parmlib status, changed elsewhere" && c->asString() == elsewhereCall;
        },
        15000));
    // The operator moves the daily run from midnight to 06:30, nothing else.
    dlg->GetDlgItemAs<QDateTimeEdit>(D::IDC_ONCE_AT)->setTime(QTime(6, 30));
    // The run time alone differs from what was loaded, so it alone may be written, as 63000. A
    // save that sent each field as it was at opening would undo both changes of the other console.
    EXPECT_TRUE(dlg->SaveDialogData());
    EXPECT_EQ(StoredNumber(id, "activestarttimeofday"), 63000);
    EXPECT_EQ(Stored(id, "description").value_or(StoreValue{}).s, "Parmlib status, changed elsewhere");
    EXPECT_EQ(Stored(id, "command").value_or(StoreValue{}).s, elsewhereCall);
    EXPECT_TRUE(prompts.boxes.empty());
    dlg->DestroyWindow();
    uitest::ProcessEvents();
    // The task as the sample has it, for the tests after this one.
    setElsewhere("description", QELVariant(QELString("Parmlib status at midnight")));
    setElsewhere("command", QELVariant(loadedCall));
    // Midnight is stored as 0, the time the task had before the operator's change.
    setElsewhere("activestarttimeofday", QELVariant(int32_t(0)));
    other.Logout("admin", "", "");
}

TEST_F(ScheduledTasksTest, ImpossibleSchedulesAreRefusedAndTheDialogStaysOpen)
{
    struct Case {
        const char* what;
        std::function<void(D&)> set;
    };
    // Each case breaks one thing in a dialog that FillCommon has otherwise filled in, so the
    // single box it causes can be put down to that one setting.
    const Case cases[] = {
        {"no start date",
         [](D& d) {
             Click(d, D::IDC_DAILY);
             dynamic_cast<DateTimePickerWidget*>(d.GetDlgItem(D::IDC_START_DATE))->SetNone();
         }},
        {"the end before the start",
         [](D& d) {
             Click(d, D::IDC_DAILY);
             // The end date counts only once it is chosen. 30 November 2024 is then one day before
             // the start that FillCommon set.
             Click(d, D::IDC_END_DATE_CHOICE);
             dynamic_cast<DateTimePickerWidget*>(d.GetDlgItem(D::IDC_END_DATE))
                 ->SetValue(QDateTime(QDate(2024, 11, 30), QTime(12, 0)));
         }},
        {"every 0 minutes",
         [](D& d) {
             Click(d, D::IDC_DAILY);
             Click(d, D::IDC_OCCURS_EVERY);
             SetText(d, D::IDC_EVERY, "0");
         }},
        {"every 0 days",
         [](D& d) {
             Click(d, D::IDC_DAILY);
             SetText(*d.Pages().GetPage(2), 2462, "0");
         }},
        {"a week without a day",
         [](D& d) {
             Click(d, D::IDC_WEEKLY);
             // Sunday is the one day ticked in a new dialog, so clearing it leaves the week empty.
             d.Pages().GetPage(3)->CheckDlgButton(CPgFreqWeekly::IDC_SUN, 0);
         }},
        {"a window across midnight",
         [](D& d) {
             Click(d, D::IDC_DAILY);
             Click(d, D::IDC_OCCURS_EVERY);
             // A window has to lie within one day: 22:00 to 02:00 would be stored as 220000 to
             // 20000, with the end before the start.
             d.GetDlgItemAs<QDateTimeEdit>(D::IDC_STARTING_AT)->setTime(QTime(22, 0));
             d.GetDlgItemAs<QDateTimeEdit>(D::IDC_ENDING_AT)->setTime(QTime(2, 0));
         }},
        {"day 45 of the month",
         [](D& d) {
             Click(d, D::IDC_MONTHLY);
             SetText(*d.Pages().GetPage(4), CPgFreqMonthly::IDC_DAY, "45");
         }},
    };
    const size_t tasks = TasksOf({1, kMVSS}).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.boxes.clear();
        D* dlg = NewDialog();
        FillCommon(*dlg, c.what);
        c.set(*dlg);
        // Goes through OnOK and not SaveDialogData, because OK is what would close the dialog if
        // the schedule were accepted.
        dlg->OnOK();
        EXPECT_EQ(prompts.boxes.size(), 1u);
        EXPECT_NE(dlg->GetWidget(), nullptr);  // still open, with the edits
        EXPECT_FALSE(dlg->Created());
        dlg->DestroyWindow();
        uitest::ProcessEvents();
    }
    // Compared once after all cases, so a task made by any one of them would show.
    EXPECT_EQ(TasksOf({1, kMVSS}).size(), tasks);
}

// An operator whose console offers an administrator's changes: the server
// refuses a new task and a change of one; the dialog says what could not be
// done with the server's reason and stays open with the edits.
TEST_F(ScheduledTasksTest, ARefusedCreateOrChangeShowsTheServersReasonAndTheDialogStaysOpen)
{
    SignIn("operator", "operator-pw");
    // Changes only what the console believes. The server still has the session of the operator, so
    // the dialog offers the change and the refusal has to come from the server.
    s_console.app->GetModel()->authorization()->authorize(2);
    struct Case {
        const char* what;
        int task;  // 0: a new one
        // The beginning of the report. For the change it stops before the name of the task, which
        // follows in the text.
        const char* operation;
    };
    const size_t tasks = TasksOf({1, kMVSS}).size();
    for (const Case& c : {Case{"create", 0, "Could not create the scheduled task refused by the server."},
                          Case{"change", 1, "Could not change the value of \"description\" of the scheduled task "}}) {
        SCOPED_TRACE(c.what);
        // Only a change has an old value to compare with; for a new task there is nothing to read
        // yet.
        const std::optional<StoreValue> before = c.task ? Stored({c.task, kSTSK}, "description") : std::nullopt;
        prompts.boxes.clear();
        D* dlg = NewDialog(c.task ? Obj(kSTSK, c.task) : RPQELLOBObj());
        if (c.task)
            SetText(*dlg, D::IDC_DESCRIPTION, "refused by the server");
        else
            FillCommon(*dlg, "refused by the server");
        dlg->OnOK();
        ASSERT_EQ(prompts.boxes.size(), 1u);
        const QELString& text = prompts.boxes[0].text;
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(text.rfind(c.operation, 0), 0u) << text;
        EXPECT_NE(text.find("\n\nThe user \"operator\" does not hold the right \""), QELString::npos) << text;
        EXPECT_NE(dlg->GetWidget(), nullptr);  // still open, with the edits
        EXPECT_EQ(dlg->GetDlgItemText(D::IDC_DESCRIPTION), "refused by the server");
        EXPECT_FALSE(dlg->Created());
        if (c.task) {
            EXPECT_EQ(Stored({c.task, kSTSK}, "description"), before);
        }
        dlg->DestroyWindow();
        uitest::ProcessEvents();
    }
    EXPECT_EQ(TasksOf({1, kMVSS}).size(), tasks);
}

TEST_F(ScheduledTasksTest, RunAndStopFollowTheRightAndTheTaskTag)
{
    const StoreObjId adminTask = AddTask({2, kMVSS}, "Admin task", "Administrator Only Task");
    // The wording and the capitals differ from the "Operator May Run Task" of the deletion test,
    // and the operator must be able to run the task all the same.
    const StoreObjId operatorTask = AddTask({2, kMVSS}, "Operator task", "OPERATOR may run");
    struct Case {
        const char* user;
        const char* password;
        const char* task;
        StoreObjId id;
        bool runs;
    };
    const Case cases[] = {{"operator", "operator-pw", "Admin task", adminTask, false},
                          {"operator", "operator-pw", "Operator task", operatorTask, true},
                          {"admin", "admin-pw", "Admin task", adminTask, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " runs " + c.task);
        SignIn(c.user, c.password);
        // Set back to 0 in each round, since one task is used twice. A date found afterwards then
        // comes from this run.
        ASSERT_TRUE(s_console.store->setObjAttr(c.id, {Attr("lastrundate"), StoreValue::ofLong(0)}));
        CPgScheduledTasks page;
        // Opened after the login, so the page works with the rights of the user of this round.
        Sheet sheet = Open(page, Obj(kMVSS, 2));
        prompts.boxes.clear();
        Focus(page, Row(page, c.task));
        page.OnRunTask();
        ASSERT_EQ(prompts.boxes.size(), 1u);
        // One comparison serves both outcomes: the box must speak of "submitted" exactly when the
        // run is allowed.
        EXPECT_EQ(prompts.boxes[0].text.find("submitted") != QELString::npos, c.runs) << prompts.boxes[0].text;
        EXPECT_EQ(StoredNumber(c.id, "lastrundate") != 0, c.runs);
        // Stop asks first; nothing is running, which the server says.
        prompts.boxes.clear();
        // Answers the question that Stop asks. It is queued before the call, because the box is
        // answered while OnStopTask runs.
        prompts.answers = {IDYES};
        page.OnStopTask();
        ASSERT_FALSE(prompts.boxes.empty());
        for (const uitest::AskedBox& b : prompts.boxes) {
            EXPECT_EQ(b.text.find("halt the task has been submitted"), QELString::npos);
        }
    }
    // No task chosen: said so, nothing runs.
    CPgScheduledTasks page;
    Sheet sheet = Open(page, Obj(kMVSS, 2));
    prompts.boxes.clear();
    // The page is new and no row was focused, so there is no task to run and the notice is the one
    // box expected.
    page.OnRunTask();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("No task is currently selected"), QELString::npos);
}

TEST_F(ScheduledTasksTest, DeletionDeletesExactlyTheTasksTheConfirmationNamed)
{
    const StoreObjId a = AddTask({3, kMVSS}, "Task A", "Operator May Run Task");
    const StoreObjId b = AddTask({3, kMVSS}, "Task B", "Operator May Run Task");
    const StoreObjId c = AddTask({3, kMVSS}, "Task C", "Operator May Run Task");
    CPgScheduledTasks page;
    Sheet sheet = Open(page, Obj(kMVSS, 3));
    auto& list = page.List();
    // One selected row while another has the focus: the selected one is named and goes.
    list.SetItemState(Row(page, "Task A"), LVIS_SELECTED, LVIS_SELECTED);
    // The mask names the focus alone, so Task A keeps its selection. Deleting by focus would take
    // Task C instead.
    list.SetItemState(Row(page, "Task C"), LVIS_FOCUSED, LVIS_FOCUSED);
    prompts.answers = {IDYES};
    page.OnObjDelete();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("Task A"), QELString::npos) << prompts.boxes[0].text;
    // Both remaining tasks are compared by id, so a deletion of the wrong one shows even though
    // the number would be right.
    EXPECT_EQ(TasksOf({3, kMVSS}), (std::vector<StoreObjId>{b, c}));
    (void)a;
    // Two selected: asked once with the count, both go.
    for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    // Cleared so that the count below covers the second deletion alone. The rows left at this
    // point are B and C, hence the 2 in the question.
    prompts.boxes.clear();
    prompts.answers = {IDYES};
    page.OnObjDelete();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Delete the selected 2 objects?");
    EXPECT_TRUE(TasksOf({3, kMVSS}).empty());
    // Nothing selected: said so.
    prompts.boxes.clear();
    // No answer is queued, as a notice is expected here and not a question.
    page.OnObjDelete();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("No task is currently selected"), QELString::npos);
}

TEST_F(ScheduledTasksTest, ThePageKeepsOneDialogAndHearsOnceWhenItGoes)
{
    CPgScheduledTasks page;
    Sheet sheet = Open(page, Obj(kMVSS, 1));
    page.OnNewTask();
    D* first = page.TaskDialog();
    ASSERT_NE(first, nullptr);
    page.OnNewTask();
    EXPECT_EQ(page.TaskDialog(), first);  // brought to the front, not a second one
    first->OnCancel();
    // The page must have let go of the dialog as soon as OnCancel returns, before events are
    // processed.
    EXPECT_EQ(page.TaskDialog(), nullptr);
    uitest::ProcessEvents();
    Focus(page, Row(page, "Catalog backup Mon, Wed, Fri"));
    page.OnEditTask();
    D* edit = page.TaskDialog();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetDlgItemAs<QLineEdit>(D::IDC_DESCRIPTION)->text(), "Catalog backup Mon, Wed, Fri");
    // The dialog shows the weekly choice of the task it was given, so the row in focus and not a
    // new task was opened.
    EXPECT_TRUE(edit->IsDlgButtonChecked(D::IDC_WEEKLY));
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(edit->GetWidget(), "scheduled-task-dialog-weekly")).isNull());
    // The page going takes its dialog with it.
    sheet.reset();
    EXPECT_EQ(page.TaskDialog(), nullptr);
}

TEST_F(ScheduledTasksTest, TimesKeepTheirWallClockUnderDaylightSavingGaps)
{
    // Sets the zone for this test. On 8 September 2024 the clocks in Santiago go from midnight
    // straight to 01:00.
    ZoneScope zone("America/Santiago");
    // 2024-09-08 00:00:00 does not exist in Santiago: the task keeps it as written.
    D* dlg = NewDialog();
    FillCommon(*dlg, "Santiago midnight");
    Click(*dlg, D::IDC_ONE_TIME);
    auto* page = dlg->Pages().GetPage(1);
    page->GetDlgItemAs<QDateTimeEdit>(CPgFreqOneTime::IDC_ON_DATE)->setDate(QDate(2024, 9, 8));
    page->GetDlgItemAs<QDateTimeEdit>(CPgFreqOneTime::IDC_AT_TIME)->setTime(QTime(0, 0));
    ASSERT_TRUE(dlg->SaveDialogData());
    const StoreObjId id = TaskId(dlg->Created());
    EXPECT_EQ(StoredNumber(id, "activestartdate"), 20240908);
    // A time taken through the local clock could come out as 10000, which is 01:00, or fall on the
    // day before. Midnight stored as 0 shows that date and time are kept as plain numbers.
    EXPECT_EQ(StoredNumber(id, "activestarttimeofday"), 0);
    dlg->DestroyWindow();
    uitest::ProcessEvents();
    // Opened again, it shows that day and midnight, and saves nothing new.
    const std::vector<StoreField> before = s_console.store->objAttrs(id);
    D* again = NewDialog(Obj(kSTSK, int(id.no)));
    EXPECT_EQ(again->Pages().GetPage(1)->GetDlgItemAs<QDateTimeEdit>(CPgFreqOneTime::IDC_ON_DATE)->date(), QDate(2024, 9, 8));
    EXPECT_EQ(again->Pages().GetPage(1)->GetDlgItemAs<QDateTimeEdit>(CPgFreqOneTime::IDC_AT_TIME)->time(), QTime(0, 0));
    ASSERT_TRUE(again->SaveDialogData());
    // The size shows that no attribute was added, and the loop compares each old one by its id,
    // whatever order the store lists them in.
    EXPECT_EQ(s_console.store->objAttrs(id).size(), before.size());
    for (const StoreField& f : before) EXPECT_EQ(s_console.store->objAttr(id, f.attrId), f.value);
    again->DestroyWindow();
    uitest::ProcessEvents();
    // A daily task from that day keeps its start date.
    D* daily = NewDialog();
    FillCommon(*daily, "Santiago daily");
    Click(*daily, D::IDC_DAILY);
    dynamic_cast<DateTimePickerWidget*>(daily->GetDlgItem(D::IDC_START_DATE))
        ->SetValue(QDateTime(QDate(2024, 9, 8), QTime(12, 0)));
    ASSERT_TRUE(daily->SaveDialogData());
    // Noon does exist on that day, unlike midnight, and the start date must come out as the 8th
    // here too.
    EXPECT_EQ(StoredNumber(TaskId(daily->Created()), "activestartdate"), 20240908);
    daily->DestroyWindow();
    uitest::ProcessEvents();
}

}  // namespace

namespace {

TEST_F(ScheduledTasksTest, AnEntryListsAndCreatesTheTasksOfTheObjectItStandsFor)
{
    constexpr int16_t kCICS = 31, kLOB = 12;
    // Looks for the LOBL links that end at region 1. The source of such a link is the entry that
    // stands for the region.
    auto entries = s_console.store->findLinks("LOBL", std::nullopt, StoreObjId{1, kCICS});
    ASSERT_FALSE(entries.empty());
    const RPQELLOBObj entry = Obj(kLOB, entries[0].src.no);
    {
        CPgScheduledTasks page;
        Sheet sheet = Open(page, entry);
        ASSERT_EQ(page.List().GetItemCount(), 1);
        EXPECT_EQ(page.List().DisplayText(0, 1), "Region file status every morning");
    }
    // Built by hand, since NewDialog sets SYSA as the target and this dialog has to start from the
    // entry.
    auto* dlg = new D(nullptr);
    dlg->SetTarget(entry);
    ASSERT_TRUE(dlg->Create());
    FillCommon(*dlg, "From the entry");
    Click(*dlg, D::IDC_DAILY);
    ASSERT_TRUE(dlg->SaveDialogData());
    const StoreObjId id = TaskId(dlg->Created());
    // Below the region itself, and its call names the region.
    const auto links = s_console.store->findLinks("", std::nullopt, id);
    // Exactly one link ends at the new task, so it does not hang below the entry as well as the
    // region.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].src, (StoreObjId{1, kCICS}));
    // The call carries the class and number of the region, 'CICS',1, and not those of the entry
    // the dialog was opened on.
    EXPECT_EQ(Stored(id, "command").value_or(StoreValue{}).s, "_SendMVSFileStatusReq 'CICS',1");
    dlg->DestroyWindow();
    uitest::ProcessEvents();
}

}  // namespace
