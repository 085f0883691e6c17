// The batch workload views against the stand-in request server in this
// process: the parameters each search setting sends, the workspace stream
// of the cycle view and damaged copies of it, the jobs of a cycle chosen
// above them, the painting of key and running jobs, and pictures.
#include <gtest/gtest.h>

#include <QTest>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <QPrinter>
#include <QRegularExpression>
#include <map>

#include "BatchInsertCommand.h"
#include "BatchViewIds.h"
#include "BatchJobRows.h"
#include "CBatchCycleJobView.h"
#include "CBatchJobNavigatorFrame.h"
#include "CBatchJobNavigatorView.h"
#include "CVeltrixApp.h"
#include "CCmdUI.h"
#include <QAction>
#include "CBatchCycleSetView.h"
#include "CBatchCycleView.h"
#include "CBatchCycleListCtrl.h"
#include "CRescheduleBatchJobs.h"
#include "DateTimePickerWidget.h"
#include <QApplication>
#include <QDateTimeEdit>
#include <functional>
#include "CMDIChildWnd.h"
#include "CMainFrame.h"
#include "CQELMDIChildWnd.h"
#include "CSplitterWnd.h"
#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QSplitter>
#include "COleDataObject.h"
#include "ClipboardFormats.h"
#include "QELAuthorization.h"
#include "StringTable.h"
#include "TimePeriods.h"
#include "CQELDocument.h"
#include "IStorage.h"
#include "KeyState.h"
#include "PrintService.h"
#include "ObjType.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "ViewType.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::Held;
using Parameters = CStateStatusView::Parameters;
using Typed = CBatchCycleJobView::TypedParameters;

// Fixture whose tests share one console for the whole suite: the store, the model and the login
// live on from test to test, while documents are closed after each. A test that changes the store,
// the string table, the login or a process-wide hook therefore affects the tests after it unless
// it puts the old value back, which many do with a small struct whose destructor also runs when an
// ASSERT leaves the test early.
class BatchViewsTest : public ::testing::Test {
protected:
    // Runs once, before the first test. The admin's 2 is the number that the drop test passes to
    // authorize() when it gives the right back, and the operator's login is used by the test of
    // what an operator is offered.
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        // These tests open document frames, so the templates are registered here; the fixture
        // further down drives a dialog alone and does without them.
        s_console.app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override
    {
        // Settings the views stored under these workstation keys are deleted before each test, so
        // that nothing kept by an earlier test or an earlier run can reach the views a test opens.
        QELRegKey workstation(HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation", 1);
        for (const char* key : {"BatchCycleViews", "BatchCycleSetView", "BatchCycleJobViews"}) workstation.DeleteKey(key);
    }
    // Events are processed after the close so that work the closing windows queued is done now and
    // does not run in the middle of the next test. The prompt recorder is a member of the fixture
    // and still exists at this point.
    void TearDown() override
    {
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }

    // The views of a batch frame of the view type opened on the object.
    static std::vector<CStateStatusView*> Open(int viewType, const char* cid, const char* name)
    {
        // An empty result means the frame did not open. The callers check the size before they
        // index, because the position is the pane: 0 is the upper list, 1 the pane below it and,
        // for cycle sets, 2 the lowest.
        std::vector<CStateStatusView*> views;
        if (!CStateStatusView::OpenOn(viewType, s_console.Obj(cid, name))) return views;
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        if (!child) return views;
        // A fixed size keeps the layout of the panes independent of the frame opened before; a
        // test that needs another size moves the frame again.
        child->MoveWindow(10, 10, 1050, 700);
        uitest::ProcessEvents();
        for (CView* v : child->GetActiveView()->GetDocument()->GetViews())
            if (auto* s = dynamic_cast<CStateStatusView*>(v)) views.push_back(s);
        return views;
    }
    // Selects the state of that object number; false when the box lacks it.
    static bool SelectState(QELObjCB& box, uint32_t number)
    {
        // The object number alone decides, not the class, and the first match is taken.
        // SelectState(box, 42) is what makes the view send "=42" later on.
        for (int i = 0; i < box.GetCount(); ++i) {
            QELAbstractObj* obj = nullptr;
            if (box.GetItem(i, obj) && obj && obj->objID().objNum() == number) return box.SetCurSel(i) >= 0;
        }
        return false;
    }
    // The item of the box that is a filter state ("Flags" bit 4).
    static bool SelectFilterState(QELObjCB& box)
    {
        const uint32_t flags = s_console.app->GetModel()->stringToId("Flags");
        for (int i = 0; i < box.GetCount(); ++i) {
            QELAbstractObj* obj = nullptr;
            // Each step is guarded because an item may lack an object, the attribute or a value.
            // The test is on the mask 4, not on equality: flags of 6 (binary 110) pass, flags of 3
            // (binary 011) do not.
            const QELVField* f = box.GetItem(i, obj) && obj ? obj->findAttribute(flags) : nullptr;
            if (f && !f->value().isNull() && (f->value().asLong() & 4)) return box.SetCurSel(i) >= 0;
        }
        return false;
    }
    // Acts as a click without a mouse event. The row is selected and focused first because the
    // handler is called directly and finds whatever selection the list holds then; the events it
    // queues, such as the loading of a lower pane, are processed before the method returns.
    static void Click(CStateStatusView* view, int row)
    {
        view->GetListCtrl()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        view->OnListClick(row);
        uitest::ProcessEvents();
    }
    // Compares the text as displayed and returns the first row that has it, or -1. A caller that
    // passes the result on to Click should check it first, since -1 is no row.
    static int RowNamed(CQELMethodListCtrl* list, const char* name, int column)
    {
        for (int r = 0; r < list->GetItemCount(); ++r)
            if (list->DisplayText(r, column) == name) return r;
        return -1;
    }
    // The batch summary of SYSA with every job of the chosen cycle listed; the job view.
    static CBatchCycleJobView* JobsOf(const std::vector<CStateStatusView*>& views, const char* cycle)
    {
        if (views.size() != 2u) return nullptr;
        auto* jobs = dynamic_cast<CBatchCycleJobView*>(views[1]);
        if (!jobs) return nullptr;
        SelectFilterState(views[0]->DesiredStateBox());
        SelectFilterState(views[0]->CurrentStateBox());
        views[0]->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        SelectFilterState(jobs->DesiredStateBox());
        SelectFilterState(jobs->CurrentStateBox());
        // The box starts on "Scheduled Jobs", which sends a schedule mask and can leave jobs out;
        // item 0 sends none.
        jobs->ScheduleStatusBox()->setCurrentIndex(0);
        const int row = RowNamed(views[0]->GetListCtrl(), cycle, 2);
        if (row < 0) return nullptr;
        Click(views[0], row);
        return jobs;
    }
    // The record of an object as a drag carries it.
    static std::unique_ptr<QMimeData> RecordOf(const RPQELLOBObj& obj)
    {
        auto m = std::make_unique<QMimeData>();
        m->setData(ClipboardFormatMimeType(s_console.app->GetObjectClipFormat()),
                   s_console.app->CreateObjectClipData(obj.get()));
        return m;
    }
    // Writes the parameters in the order they were built as name=value, with a space after each
    // one, the last included, so expected texts end in a space too. Texts are quoted and numbers
    // are not: targetDate='03/07/2001' but jobTypeMask=1, which makes a value sent with the wrong
    // type fail the comparison.
    static std::string Parameters_(const Typed& params)
    {
        std::string out;
        for (const auto& [name, value] : params)
            out += name + "=" + (value.type() == QELV_QELString ? "'" + value.asString() + "'" : value.asString()) + " ";
        return out;
    }
    // A missing stream gives an empty vector, because the count then stays 0. At most 256 bytes
    // are read, so a longer stream would be compared by its beginning alone.
    static std::vector<uint8_t> BytesOf(IStorage* storage, const char* name)
    {
        Held<IStream> s(subStream(storage, name, 0));
        std::vector<uint8_t> bytes(256);
        uint32_t got = 0;
        if (s) s->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
        bytes.resize(got);
        return bytes;
    }

    // Made anew for each test, so its lists start empty. It records message boxes and beeps, and a
    // test pushes a function onto dialogDrivers before it sends a command that opens a dialog;
    // that function then operates the dialog.
    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole BatchViewsTest::s_console;

// A filter state sends no parameter, a real one sends "=" and its number. The four cases also show
// the data behind them: both cycles have the desired state 42, while the current state is 42 for
// "Daily 06:00" and 65 for "Mon-Fri 22:00".
TEST_F(BatchViewsTest, TheCycleViewSendsAStateOnlyWhenARealOneIsChosen)
{
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    ASSERT_EQ(views.size(), 2u);
    auto* cycles = dynamic_cast<CBatchCycleView*>(views[0]);
    ASSERT_NE(cycles, nullptr);
    ASSERT_NE(dynamic_cast<CBatchCycleJobView*>(views[1]), nullptr);
    struct Case {
        const char* what;
        int desired, current;  // state numbers; 0: the filter state
        Parameters sent;
        std::vector<QELString> cycles;
    } cases[] = {
        {"filter states in both", 0, 0, {}, {"Daily 06:00", "Mon-Fri 22:00"}},
        {"a real desired state", 42, 0, {{"desiredStateExpr", "=42"}}, {"Daily 06:00", "Mon-Fri 22:00"}},
        {"a real current state", 0, 65, {{"currentStateExpr", "=65"}}, {"Mon-Fri 22:00"}},
        {"both", 42, 42, {{"desiredStateExpr", "=42"}, {"currentStateExpr", "=42"}}, {"Daily 06:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.desired ? SelectState(cycles->DesiredStateBox(), c.desired)
                              : SelectFilterState(cycles->DesiredStateBox()));
        ASSERT_TRUE(c.current ? SelectState(cycles->CurrentStateBox(), c.current)
                              : SelectFilterState(cycles->CurrentStateBox()));
        // The parameters are checked before the refresh and the listed schedules after it, so a
        // failure tells whether the view asked wrongly or the answer was wrong.
        EXPECT_EQ(cycles->BuildParameters(), c.sent);
        cycles->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        std::vector<QELString> listed;
        for (int r = 0; r < cycles->GetListCtrl()->GetItemCount(); ++r)
            listed.push_back(cycles->GetListCtrl()->DisplayText(r, 2));
        // The order of the rows is not under test here, so they are sorted to match the expected
        // lists, which are written in sorted order.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.cycles);
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

// Two different states are chosen, 65 and 42, so that a stream with the two swapped could not
// pass, neither in its bytes nor in the parameters built after it is read back.
TEST_F(BatchViewsTest, TheCycleViewKeepsItsStatesInItsStreamAndADamagedStreamChangesNothing)
{
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    ASSERT_EQ(views.size(), 2u);
    CStateStatusView* view = views[0];
    ASSERT_TRUE(SelectState(view->CurrentStateBox(), 65));
    ASSERT_TRUE(SelectState(view->DesiredStateBox(), 42));
    viewtest::Workspace ws;
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    const uint16_t sttp = *s_console.store->classNumber("STTP");
    std::vector<uint8_t> want;
    // Appends a text as the stream holds it: a count of four bytes, lowest byte first, then the
    // characters and a zero. The count includes the zero, so "abc" becomes 04 00 00 00 61 62 63
    // 00.
    auto text = [&](const std::string& t) {
        const uint32_t n = static_cast<uint32_t>(t.size() + 1);
        for (int i = 0; i < 4; ++i) want.push_back(static_cast<uint8_t>(n >> (8 * i)));
        want.insert(want.end(), t.begin(), t.end());
        want.push_back(0);
    };
    text(ObjID(65, sttp).asString());  // the current state first
    text(ObjID(42, sttp).asString());
    EXPECT_EQ(BytesOf(storage.get(), CBatchCycleView::kStreamName), want);

    // Read back into a fresh view of another system.
    auto other = Open(kViewBatchCycle, "MVSS", "SYSB");
    ASSERT_EQ(other.size(), 2u);
    // This restore puts known states, 42 and 65, into the second view. The damaged streams below
    // are read into the same view, so a setting that any of them cleared or replaced would show.
    ASSERT_TRUE(other[0]->RestoreWorkspace(storage.get()));
    EXPECT_EQ(other[0]->BuildParameters(), (Parameters{{"desiredStateExpr", "=42"}, {"currentStateExpr", "=65"}}));

    // The first four bytes are the count, lowest first. F0 FF FF 7F is 2147483632 with two bytes
    // behind it; 00 00 01 00 is 65536; 11 promises eleven bytes where four follow. The fourth and
    // fifth entries have counts that fit their bytes, so the text itself has to be refused. The
    // last holds just two of the count's four bytes.
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    } damages[] = {
        {"a count beyond the stream", {0xF0, 0xFF, 0xFF, 0x7F, '0', 0}},
        {"a count beyond the maximum", {0x00, 0x00, 0x01, 0x00, '0', '0', 0}},
        {"a cut id", {11, 0, 0, 0, '0', '0', '0', '0'}},
        {"an id that names nothing", {11, 0, 0, 0, '0', '0', '9', '9', '9', '9', '0', '0', '0', '2', 0}},
        {"not an id", {4, 0, 0, 0, 'x', 'y', 'z', 0}},
        {"a cut count", {1, 0}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        Held<IStorage> damaged(subStorage(ws.root(), "002", 1));
        {
            Held<IStream> s(subStream(damaged.get(), CBatchCycleView::kStreamName, 1));
            // The same stream is written in each round, and a write from the start leaves what
            // lies behind it. Without the cut, the two bytes of "a cut count" would be followed by
            // the last six of the eight bytes written for "not an id".
            s->SetSize(0);
            s->Write(d.bytes.data(), static_cast<uint32_t>(d.bytes.size()), nullptr);
            s->Commit(STGC_DEFAULT);
        }
        // The return value is left unchecked on purpose of the comparison below: what counts is
        // that the states restored earlier are still the ones sent. The stream was released at the
        // end of the block above, before it is read here.
        other[0]->RestoreWorkspace(damaged.get());
        EXPECT_EQ(other[0]->BuildParameters(),
                  (Parameters{{"desiredStateExpr", "=42"}, {"currentStateExpr", "=65"}}));
    }
}

TEST_F(BatchViewsTest, TheJobViewSendsEachSearchSettingAsItsOwnParameter)
{
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    ASSERT_EQ(views.size(), 2u);
    auto* jobs = dynamic_cast<CBatchCycleJobView*>(views[1]);
    ASSERT_NE(jobs, nullptr);
    ASSERT_NE(jobs->ScheduleStatusBox(), nullptr);
    EXPECT_EQ(jobs->ScheduleStatusBox()->currentText(), "Scheduled Jobs");
    EXPECT_EQ(jobs->JobTypeBox()->currentText(), "<All>");
    // With both boxes on a filter state no state expression is sent, so the texts below hold
    // nothing but the settings under test.
    SelectFilterState(jobs->CurrentStateBox());
    SelectFilterState(jobs->DesiredStateBox());
    // The masks are not the item numbers: item 1 of the schedule box sends 2 and item 2 sends 1,
    // and the job type box does the same. Item 0 sends nothing in either. The date 7 March 2001
    // must come out as 03/07/2001; with day and month swapped it would read 07/03/2001, and
    // without padding 3/7/2001.
    struct Case {
        const char* what;
        int schedule, type;  // items
        const char* pattern;
        QELSystemTime date;
        std::string sent;
    } cases[] = {
        {"nothing chosen", 0, 0, "", QELSystemTime(), ""},
        {"unscheduled", 2, 0, "", QELSystemTime(), "schedStatusMask=1 "},
        {"scheduled key jobs", 1, 1, "", QELSystemTime(), "schedStatusMask=2 jobTypeMask=2 "},
        {"non-key", 0, 2, "", QELSystemTime(), "jobTypeMask=1 "},
        {"a day early in a month, month first", 0, 0, "PAY%", QELSystemTime(2001, 3, 7),
         "targetDate='03/07/2001' namePattern='PAY%' "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jobs->ScheduleStatusBox()->setCurrentIndex(c.schedule);
        jobs->JobTypeBox()->setCurrentIndex(c.type);
        // The two boxes are set through their controls, the pattern and the date straight in the
        // members that BuildJobParameters uses. An empty pattern and a default QELSystemTime stand
        // for "not given".
        jobs->m_strNamePattern = c.pattern;
        jobs->m_targetDate = c.date;
        EXPECT_EQ(Parameters_(jobs->BuildJobParameters()), c.sent);
    }
    ASSERT_TRUE(SelectState(jobs->CurrentStateBox(), 66));
    // The last case left a pattern and a date behind. They are cleared so that the state
    // expression is the one parameter left; the two boxes are already at item 0 from that case.
    jobs->m_strNamePattern.clear();
    jobs->m_targetDate = QELSystemTime();
    EXPECT_EQ(Parameters_(jobs->BuildJobParameters()), "currentStateExpr='=66' ");
}

// The target date typed key by key, the field entered by Tab or by a
// click, is the day the refresh sends; an entry no calendar holds is
// refused with a beep and kept, and the refresh sends nothing (never the
// day the field held before).
TEST_F(BatchViewsTest, ATypedTargetDateIsSentAsTypedAndARefusedOneIsNotSent)
{
    using uitest::Entered;
    QLocale::setDefault(QLocale("en_GB"));  // the picker shows dd/MM/yyyy
    // The default locale belongs to the whole process, so it goes back to the C locale however the
    // test ends; later tests would otherwise get pickers in day-first order.
    struct Reset {
        ~Reset() { QLocale::setDefault(QLocale::c()); }
    } reset;
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    CBatchCycleJobView* jobs = JobsOf(views, "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    auto* picker = dynamic_cast<DateTimePickerWidget*>(jobs->GetDlgItem(IDC_BATCH_TARGET_DATE));
    ASSERT_NE(picker, nullptr);
    // Typed day first, sent month first: "02112025" is 2 November and goes out as 11/02/2025,
    // "9/1/2027" is 9 January and goes out as 01/09/2027. 31 February is complete but in no
    // calendar, and "32" is already impossible as a day after two characters.
    struct Case {
        Entered entered;
        const char* keys;
        const char* sent;  // null: refused
    } cases[] = {
        {Entered::ByTab, "15/04/2026", "04/15/2026"},
        {Entered::ByClick, "15/04/2026", "04/15/2026"},
        {Entered::ByTab, "02112025", "11/02/2025"},
        {Entered::ByClick, "9/1/2027", "01/09/2027"},
        {Entered::ByTab, "31/02/2026", nullptr},
        {Entered::ByClick, "32", nullptr},
    };
    // A job of the cycle that the server moves to the day the field held
    // before a refused entry: a refresh that sent that day would list it.
    const auto moved = s_console.store->findObjByName("BCJ", "PAYD10");
    ASSERT_TRUE(moved);
    const int32_t estStart = s_console.store->stringToId("CurrEstStart").value_or(0);
    // The job's own start is read once, before the loop, so that each refused case can put it
    // back.
    const StoreValue wasStart = s_console.store->objAttr(moved->id, estStart).value_or(StoreValue{});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entered == Entered::ByTab ? "Tab " : "click ") + c.keys);
        // The field holds a day on which no job starts.
        picker->SetValue(QDateTime(QDate(2001, 3, 7), QTime(0, 0), Qt::UTC));
        // With 7 March 2001 in the field the list must come out empty. That makes the zero after a
        // refused entry meaningful, since the list starts from zero rows in each round.
        jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        ASSERT_EQ(jobs->JobList().GetItemCount(), 0);
        // Beeps are counted from here, so none from filling the field or from the round before is
        // taken for the refusal.
        prompts.beeps.clear();
        ASSERT_TRUE(uitest::TypeInto(picker->Edit(), c.entered, c.keys));
        if (!c.sent) {
            // The job is moved after the list was emptied and just before the second refresh. If
            // that refresh fell back on 7 March 2001, PAYD10 would appear and the count would be 1
            // and not 0.
            ASSERT_TRUE(s_console.store->setObjAttr(moved->id, {estStart, *TimePeriods::parseNaiveTime("2001-03-07 06:10:00")}));
        }
        jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        uitest::ProcessEvents();
        if (!c.sent) {
            // Put back before the results are checked, so that a failed expectation cannot leave
            // the job on the wrong day for the next round or the next test.
            ASSERT_TRUE(s_console.store->setObjAttr(moved->id, {estStart, wasStart}));
        }
        if (c.sent) {
            // A search with rfind from position 0 succeeds at 0 alone, so this asks whether the
            // text begins with the date; other parameters may follow it.
            EXPECT_EQ(Parameters_(jobs->BuildJobParameters()).rfind("targetDate='" + std::string(c.sent) + "' ", 0), 0u)
                << Parameters_(jobs->BuildJobParameters());
            EXPECT_TRUE(prompts.beeps.empty());
        } else {
            EXPECT_FALSE(prompts.beeps.empty());
            EXPECT_EQ(picker->Edit()->text(), c.keys) << "the entry stays to be corrected";
            EXPECT_FALSE(picker->Edit()->IsValid());
            EXPECT_EQ(jobs->JobList().GetItemCount(), 0) << "the day held before was sent";
            EXPECT_FALSE(jobs->IsStale());
        }
        // Takes the refused text out of the field, so that the next round's SetValue starts from a
        // clean entry.
        picker->Edit()->Reset();
    }
    EXPECT_TRUE(prompts.boxes.empty()) << (prompts.boxes.empty() ? QELString() : prompts.boxes.front().text);
}

// The rows are compared three ways: by what they display, by the object they stand for and by how
// they are painted. PAYD30 is the interesting row, because it is a cycle entry on the screen and
// the batch job ABACKUP to the commands.
TEST_F(BatchViewsTest, AChosenCycleListsItsJobsAndAKeyJobRowIsItsBatchJob)
{
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    ASSERT_EQ(views.size(), 2u);
    auto* cycles = views[0];
    auto* jobs = dynamic_cast<CBatchCycleJobView*>(views[1]);
    SelectFilterState(cycles->DesiredStateBox());
    SelectFilterState(cycles->CurrentStateBox());
    cycles->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    SelectFilterState(jobs->DesiredStateBox());
    SelectFilterState(jobs->CurrentStateBox());
    jobs->ScheduleStatusBox()->setCurrentIndex(0);
    const int daily = RowNamed(cycles->GetListCtrl(), "Daily 06:00", 2);
    ASSERT_GE(daily, 0);
    // This click loads the lower pane, so the filters of both panes have to be set before it. The
    // list reference taken next stays good when another cycle is clicked later, because the
    // control is the same and its rows change.
    Click(cycles, daily);
    CBatchCycleJobListCtrl& list = jobs->JobList();
    ASSERT_EQ(list.GetItemCount(), 6);
    std::vector<QELString> names, types, order;
    for (int r = 0; r < 6; ++r) {
        names.push_back(list.DisplayText(r, CBatchCycleJobListCtrl::kJob));
        types.push_back(list.DisplayText(r, CBatchCycleJobListCtrl::kJobType));
        order.push_back(list.DisplayText(r, CBatchCycleJobListCtrl::kOrder));
    }
    EXPECT_EQ(names, (std::vector<QELString>{"PAYD10", "PAYD20", "PAYD30", "PAYD40", "PAYD50", "PAYD60"}));
    EXPECT_EQ(types, (std::vector<QELString>{"", "", "Key Job", "", "", ""}));
    EXPECT_EQ(order, (std::vector<QELString>{"1", "2", "3", "4", "5", "6"}));
    // The printed title names the cycle the jobs belong to.
    ASSERT_NE(jobs->GetViewObject(), nullptr);
    // The title is put together from the display name of the object's type and its name, so the
    // check follows the type table instead of repeating its wording.
    EXPECT_EQ(jobs->GetViewTitle(), "Batch Job Summary for " +
                                        CVeltrixApp::GetObjTypeDisplayName(jobs->GetViewObject()->objType()) +
                                        ": " + jobs->GetViewObject()->name());
    // The key job's row acts on the batch job itself; another row on its own entry.
    const int key = RowNamed(&list, "PAYD30", CBatchCycleJobListCtrl::kJob);
    // GetRowObj answers with the batch job for a key job's row: the row displays PAYD30, the
    // object is ABACKUP of class BATC. For the next row the object has the name the row displays.
    QELLOBObj* keyJob = jobs->GetRowObj(key);
    ASSERT_NE(keyJob, nullptr);
    EXPECT_EQ(keyJob->name(), "ABACKUP");
    EXPECT_EQ(keyJob->objType()->asString(), "BATC");
    QELLOBObj* plain = jobs->GetRowObj(key + 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->name(), "PAYD40");
    // The view's rows never leave an "Order" on the shared objects.
    EXPECT_EQ(plain->findAttribute(s_console.app->GetModel()->stringToId("Order")), nullptr);

    // A running key job is light blue and bold; the next row is neither.
    const QRect cell(0, 0, 60, 18);
    QImage image(cell.size(), QImage::Format_RGB32);
    QPainter p(&image);
    // The style goes in with the list's defaults, black on white and not bold, and OnItemPrePaint
    // changes what differs. It must be reset before each call, or the blue and bold of the key job
    // would be taken for the next row's own.
    CQELMethodListCtrl::RowStyle style{RGB(0, 0, 0), RGB(255, 255, 255), false};
    list.OnItemPrePaint(p, cell, static_cast<unsigned>(key), false, style);
    EXPECT_EQ(style.background, CBatchCycleJobListCtrl::kRunningBackground);
    EXPECT_TRUE(style.bold);
    style = CQELMethodListCtrl::RowStyle{RGB(0, 0, 0), RGB(255, 255, 255), false};
    list.OnItemPrePaint(p, cell, static_cast<unsigned>(key + 1), false, style);
    EXPECT_EQ(style.background, RGB(255, 255, 255));
    EXPECT_FALSE(style.bold);
    // Painted: the key job's cell is blue; the cell of the row after it is the list's own.
    list.PaintCell(p, cell, key, CBatchCycleJobListCtrl::kJob, false, false);
    // The pixel at 58, 1 lies at the top right of the 60 by 18 cell, away from the text and any
    // picture at the left, so it shows the background alone.
    EXPECT_EQ(image.pixelColor(58, 1), QColor(166, 202, 240));
    list.PaintCell(p, cell, key + 1, CBatchCycleJobListCtrl::kJob, false, false);
    EXPECT_EQ(image.pixelColor(58, 1), QColor(255, 255, 255));
    // Qt allows one active painter on an image at a time, so this one has to end before the
    // painter q below is opened on the same image.
    p.end();

    // A key job that is not running is grey.
    const int nightly = RowNamed(cycles->GetListCtrl(), "Mon-Fri 22:00", 2);
    Click(cycles, nightly);
    const int billing = RowNamed(&list, "PAYN30", CBatchCycleJobListCtrl::kJob);
    ASSERT_GE(billing, 0);
    style = CQELMethodListCtrl::RowStyle{RGB(0, 0, 0), RGB(255, 255, 255), false};
    QPainter q(&image);
    list.OnItemPrePaint(q, cell, static_cast<unsigned>(billing), false, style);
    EXPECT_EQ(style.background, CBatchCycleJobListCtrl::kKeyBackground);
    EXPECT_FALSE(style.bold);
}

// Allowed is asked for a view and a class of object to insert. The second pane gives two answers
// to the same question: false while it has no view object, true once a click above has given it
// the cycle set.
TEST_F(BatchViewsTest, TheInsertCommandsNeedALinkFromTheViewsClass)
{
    auto views = Open(kViewBatchCycleSet, "MVSS", "SYSB");
    ASSERT_EQ(views.size(), 3u);
    auto* sets = dynamic_cast<CBatchCycleSetView*>(views[0]);
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->GetListCtrl()->GetItemCount(), 1);
    EXPECT_TRUE(sets->BuildParameters().empty());
    EXPECT_TRUE(BatchInsertCommand::Allowed(*sets, "BCYS"));
    // Cycles go into the cycle set chosen above, none before one is chosen; a cycle holds no cycle sets.
    EXPECT_FALSE(BatchInsertCommand::Allowed(*views[1], "BTCY"));
    Click(sets, 0);
    ASSERT_NE(views[1]->GetViewObject(), nullptr);
    EXPECT_EQ(views[1]->GetViewObject()->name(), "SYSB Production Batch");
    EXPECT_TRUE(BatchInsertCommand::Allowed(*views[1], "BTCY"));
    EXPECT_FALSE(BatchInsertCommand::Allowed(*views[2], "BCYS"));
}

// The set's list is narrower than its columns (the priority column alone is
// 845 wide): a click on the set, wherever it lands, leaves the set's name in
// sight and chooses the set.
TEST_F(BatchViewsTest, ClickingTheSetKeepsItsRowInSight)
{
    auto views = Open(kViewBatchCycleSet, "MVSS", "SYSB");
    ASSERT_EQ(views.size(), 3u);
    // Narrower than the size Open gives, so that the columns do not fit and the list has to scroll
    // sideways.
    s_console.frame->MDIGetActive()->MoveWindow(10, 10, 800, 600);
    uitest::ProcessEvents();
    QTableView* list = views[0]->GetListCtrl()->GetView();
    ASSERT_EQ(list->model()->rowCount(), 1);
    // Without a scroll range the name could not leave the sight at all, and the test would pass
    // without showing anything.
    ASSERT_GT(list->horizontalScrollBar()->maximum(), 0);
    // The column right of the name comes first, as bringing that cell into sight could push the
    // name out at the left; the name's own column follows from wherever the list then stands.
    for (int column : {3, 2}) {
        SCOPED_TRACE(column);
        uitest::ClickCell(list, 0, column);
        // visualRect answers in the coordinates of the viewport, so it can be compared with the
        // viewport's own rectangle. The whole name cell has to lie inside, not merely a part of
        // it.
        const QRect name = list->visualRect(list->model()->index(0, 2));
        EXPECT_TRUE(list->viewport()->rect().contains(name)) << "the set's name is in sight";
        ASSERT_NE(views[1]->GetViewObject(), nullptr);
        EXPECT_EQ(views[1]->GetViewObject()->name(), "SYSB Production Batch");
    }
}

// On a 1024 x 768 screen the three panes of the cycle sets fit the frame:
// the lowest pane is in sight, inside the MDI area, and a form that needs
// more than its pane's height scrolls in it.
TEST_F(BatchViewsTest, TheThreePanesOfTheCycleSetsFitAFrameOfA1024By768Screen)
{
    QWidget* main = s_console.frame->GetWidget();
    // The main window is shared by the suite, so its size is kept here and given back at the end.
    const QSize before = main->size();
    main->resize(1024, 768);
    // The new size has to be laid out before the frame is opened, because the frame and its panes
    // are then fitted into the room there is.
    uitest::ProcessEvents();
    ASSERT_TRUE(CStateStatusView::OpenOn(kViewBatchCycleSet, s_console.Obj("MVSS", "SYSB")));
    uitest::ProcessEvents();
    auto* child = dynamic_cast<CQELMDIChildWnd*>(s_console.frame->MDIGetActive());
    ASSERT_NE(child, nullptr);
    QSplitter* splitter = child->GetSplitter() ? child->GetSplitter()->GetSplitter() : nullptr;
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->count(), 3);
    QWidget* area = s_console.frame->GetMdiArea()->viewport();
    const QRect room = area->rect();
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        QWidget* pane = splitter->widget(r);
        // The pane's corner is mapped into the viewport of the MDI area, the same coordinates as
        // room, so contains() can compare the two directly.
        const QRect at(pane->mapTo(area, QPoint()), pane->size());
        EXPECT_TRUE(room.contains(at)) << at.y() << "+" << at.height() << " in " << room.height();
        EXPECT_GT(pane->height(), 100);
        auto* view = dynamic_cast<CView*>(child->GetSplitter()->GetPane(r, 0));
        ASSERT_NE(view, nullptr);
        // A widget inside a Qt scroll area is a child of the viewport, and the viewport is a child
        // of the area, hence two steps up from the form.
        auto* scroller = qobject_cast<QAbstractScrollArea*>(view->GetWidget()->parentWidget()->parentWidget());
        ASSERT_NE(scroller, nullptr);
        // A form that fits needs no scroll range, so the bar is checked just for those that need
        // more height than the viewport has.
        if (view->GetWidget()->minimumSizeHint().height() > scroller->viewport()->height()) {
            EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
        }
    }
    main->resize(before);
}

TEST_F(BatchViewsTest, PictureOfTheBatchCycleViewWithItsJobs)
{
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    ASSERT_EQ(views.size(), 2u);
    SelectFilterState(views[0]->DesiredStateBox());
    SelectFilterState(views[0]->CurrentStateBox());
    views[0]->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    auto* jobs = dynamic_cast<CBatchCycleJobView*>(views[1]);
    SelectFilterState(jobs->DesiredStateBox());
    SelectFilterState(jobs->CurrentStateBox());
    jobs->ScheduleStatusBox()->setCurrentIndex(0);
    const int daily = RowNamed(views[0]->GetListCtrl(), "Daily 06:00", 2);
    views[0]->GetListCtrl()->SetItemState(daily, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Click(views[0], daily);
    ASSERT_EQ(jobs->GetRowCount(), 6u);
    EXPECT_EQ(jobs->GetDlgItemText(IDC_BATCH_ITEM_COUNT), "6");
    EXPECT_EQ(views[0]->GetDlgItemText(IDC_BATCH_ITEM_COUNT), "2");
    // Each schedule has the batch cycle picture in front of it.
    auto* cycles = dynamic_cast<CBatchCycleListCtrl*>(views[0]->GetListCtrl());
    ASSERT_NE(cycles, nullptr);
    // The cell has the size the schedule is drawn in here and a white ground, so that a pixel in
    // the colour of the clock's face can come from the picture alone.
    QImage cell(105, 18, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter p(&cell);
        p.setBackground(Qt::white);
        cycles->DrawListViewSubItem(p, 1, CBatchCycleListCtrl::kScheduleColumn, QRect(0, 0, 105, 18),
                                    cycles->AttributeContainer(1));
    }
    bool face = false;  // the clock's face
    // Looks through the 16 by 16 pixels at the left of the cell. One pixel in the face's colour is
    // enough, so the check does not depend on the exact shape of the picture.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) face = face || cell.pixelColor(x, y) == QColor(230, 236, 250);
    EXPECT_TRUE(face);
    // Maximized so that the screenshot shows the batch frame over the whole MDI area.
    s_console.frame->MDIGetActive()->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    const QString path = uitest::SaveScreenshot(s_console.frame->GetWidget(), "batch-cycle-view");
    EXPECT_TRUE(QFile::exists(path));
}

// A printed page of the cycle view: the sort order as the list holds it
// (four keys at most, then "(more)"), and the date-time, time and count
// columns at their fixed widths, whatever the list's widths of them.
TEST_F(BatchViewsTest, APrintedPageSaysTheSortOrderAndPrintsDatesTimesAndCountsAtTheirWidths)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cycles.pdf");
    // Answers the print dialog's question: the output goes to a PDF in the temporary directory,
    // and true lets the printing go on. The function holds a reference to the local path, so it
    // must be taken out before that path is gone.
    PrintService::SetAnswerer([&](QPrinter& printer, bool) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // Declared after the path, so it is destroyed first and removes the answerer while the path
    // still exists. It also clears the Ctrl override that is set further down, even if the test
    // ends before or after that point.
    struct Reset {
        ~Reset()
        {
            PrintService::SetAnswerer(nullptr);
            KeyState::SetOverride(nullptr);
        }
    } reset;
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    ASSERT_EQ(views.size(), 2u);
    CStateStatusView* view = views[0];
    SelectFilterState(view->DesiredStateBox());
    SelectFilterState(view->CurrentStateBox());
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 2);

    // Prints the view again on each call, over the same PDF, and returns the rest of the line
    // behind "Sort Order:" on page 1. A page without that line gives a text of its own, so the
    // comparison fails with a readable message.
    auto sortLine = [&] {
        view->OnFilePrint();
        const auto m = QRegularExpression("Sort Order:([^\\n]*)").match(uitest::PdfText(pdf, 1));
        return m.hasMatch() ? m.captured(1).simplified().toStdString() : std::string("(no sort line)");
    };
    EXPECT_EQ(sortLine(), "none (line order)");
    // The first call sorts upward and the second call on the same column turns the order round,
    // while no Ctrl key is down.
    list->SortByColumn(CBatchCycleListCtrl::kScheduleColumn);
    EXPECT_EQ(sortLine(), "'Schedule' (ascending)");
    list->SortByColumn(CBatchCycleListCtrl::kScheduleColumn);
    EXPECT_EQ(sortLine(), "'Schedule' (descending)");
    // Ctrl with a click adds a key.
    KeyState::SetOverride([](KeyState::Key k) { return k == KeyState::Control; });
    // With Ctrl held the three columns join the schedule as further keys in the order they were
    // clicked, which makes four.
    for (int column : {5, 7, 11}) list->SortByColumn(column);
    const std::string four = "'Schedule' (descending); 'StartTime' (ascending); 'Total Runs' (ascending); "
                             "'Med.StartTime' (ascending)";
    EXPECT_EQ(sortLine(), four);
    // A fifth key changes the sort but not the four names printed; the line gets "; (more)..." at
    // its end instead.
    list->SortByColumn(6);
    EXPECT_EQ(sortLine(), four + "; (more)...");

    // The widths of the date-time, count and time columns: their headings
    // are right-aligned, so each ends at its cell's right edge.
    struct Widths {
        double dateTime = 0, totalRuns = 0, goodRuns = 0, time = 0, charWidth = 0;
    };
    // Prints the page and measures column widths from its words: the headings are right-aligned,
    // so the distance between the right edges of two neighbouring headings is the width of the
    // second one's column.
    auto widths = [&] {
        view->OnFilePrint();
        const std::vector<uitest::PdfWord> words = uitest::PdfWords(pdf, 1);
        Widths w;
        // Stays -1 when the page has no "StopTime", in which case no heading is collected and the
        // count below reports it.
        double headingY = -1;
        for (const auto& word : words) {
            if (word.text == "StopTime") headingY = word.yMin;
            // The body's monospaced characters, from the schedule of a row.
            if (word.text == "Daily") w.charWidth = (word.xMax - word.xMin) / 5;
        }
        std::vector<uitest::PdfWord> heading;
        for (const auto& word : words)
            if (std::abs(word.yMin - headingY) < 1) heading.push_back(word);
        std::sort(heading.begin(), heading.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
        std::vector<double> rights;  // StartTime, StopTime, Total Runs, Good Runs, ..., Med.StartTime, Med.StopTime
        // "Total Runs" and "Good Runs" are two words each on the page, and "Runs" is the one at
        // the right edge. Six edges result: 0 StartTime, 1 StopTime, 2 Total Runs, 3 Good Runs, 4
        // Med.StartTime, 5 Med.StopTime.
        for (const auto& word : heading)
            if (word.text == "StartTime" || word.text == "StopTime" || word.text == "Runs" ||
                word.text == "Med.StartTime" || word.text == "Med.StopTime")
                rights.push_back(word.xMax);
        if (rights.size() != 6u) {
            ADD_FAILURE() << "headings found: " << rights.size();
            return w;
        }
        // Edge 1 minus edge 0 is the width of the StopTime column, edge 5 minus edge 4 that of
        // Med.StopTime. The first column of each pair just supplies the left border.
        w.dateTime = rights[1] - rights[0];
        w.totalRuns = rights[2] - rights[1];
        w.goodRuns = rights[3] - rights[2];
        w.time = rights[5] - rights[4];
        return w;
    };
    // The moment itself does not matter. It is formatted by the view's own functions and its
    // length counted, so the expected width follows the date and time form in use on the machine.
    const QELString now = QDateTime::currentDateTime().toString(" MM/dd/yyyy hh:mm:ss:zzz").toStdString();
    const double dateTimeChars = double(CQELMethodView::FormatDateTime(now).size() + 1);
    const double timeChars = double(CQELMethodView::FormatTime(now).size() + 1);
    const Widths first = widths();
    ASSERT_GT(first.charWidth, 0);
    const double c = first.charWidth;
    // The width is the formatted text and one character more. The tolerance of one and a half
    // characters leaves room for a text of slightly different length; the count columns have a
    // fixed width and are held to half a character.
    EXPECT_NEAR(first.dateTime, dateTimeChars * c, 1.5 * c) << "the date and time of the user's form, and a character";
    EXPECT_NEAR(first.time, timeChars * c, 1.5 * c);
    EXPECT_NEAR(first.totalRuns, 14 * c, c / 2) << "13 characters declared: 14 wide";
    EXPECT_NEAR(first.goodRuns, 14 * c, c / 2);
    // The list's own widths of those columns change nothing.
    for (int column : {6, 7, 12}) list->SetColumnWidth(column, column == 12 ? 20 : 400);
    const Widths second = widths();
    EXPECT_NEAR(second.dateTime, first.dateTime, 0.5);
    EXPECT_NEAR(second.totalRuns, first.totalRuns, 0.5);
    EXPECT_NEAR(second.time, first.time, 0.5);
}

}  // namespace

namespace {

// Runs the offset dialog five times on both cycles and reads the results from the store, not from
// the list. The runs build on one another, so the expected times depend on their order.
TEST_F(BatchViewsTest, OffsettingTheChosenCyclesSendsTheSignedMinutesAndTheirIds)
{
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    ASSERT_EQ(views.size(), 2u);
    CStateStatusView* cycles = views[0];
    SelectFilterState(cycles->DesiredStateBox());
    SelectFilterState(cycles->CurrentStateBox());
    cycles->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    CQELMethodListCtrl* list = cycles->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 2);
    for (int r = 0; r < 2; ++r) list->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    // Both rows are selected for the command, and the focus is put on one of them.
    list->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    // The time is cut to 16 characters, "2026-01-06 06:00", which leaves the seconds out. A
    // missing value gives "-", so it fails the comparison instead of ending the test.
    auto startOf = [](const char* name) {
        auto v = s_console.store->objAttr(s_console.store->findObjByName("BTCY", name)->id,
                                          s_console.store->stringToId("CurrEstStart").value_or(-1));
        return v ? v->asText().substr(0, 16) : std::string("-");
    };
    auto durationOf = [](const char* name) {
        auto v = s_console.store->objAttr(s_console.store->findObjByName("BTCY", name)->id,
                                          s_console.store->stringToId("CurrEstDuration").value_or(-1));
        return v ? v->i : -1;
    };
    // A type of 0 moves the start and 1 the duration; a sign of 0 adds and 1 takes away.
    struct Run {
        int hours, minutes, type, sign;
        bool okBeforeChange;
    };
    // Queues a driver for the dialog and then sends the command; the dialog is operated by the
    // driver while SendMessage is still running, so the references to the locals here stay good.
    // An ASSERT inside the driver leaves the driver alone, which is why the two flags are checked
    // after the command.
    auto offset = [&](Run run) {
        bool sawDisabledOk = false, dialogUp = false;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            auto* dlg = dynamic_cast<CRescheduleBatchJobs*>(&d);
            ASSERT_NE(dlg, nullptr);
            dialogUp = true;
            EXPECT_EQ(dlg->GetWindowText(), "Offset Scheduled Time(s)");
            // The dialog opens with no offset entered, so OK must be grey before anything is
            // changed.
            sawDisabledOk = !dlg->GetDlgItem(IDOK)->isEnabled();
            dlg->m_nOffsetType = run.type;
            dlg->m_nOffsetSign = run.sign;
            // UpdateData(FALSE) carries the members into the controls, so the dialog shows the
            // type and sign of this run when OK reads them back.
            dlg->UpdateData(FALSE);
            dlg->Picker()->Edit()->setTime(QTime(run.hours, run.minutes));
            uitest::ProcessEvents();
            // An offset of 00:00 would move nothing, so OK has to stay grey and the dialog can be
            // left by Cancel alone.
            if (run.hours == 0 && run.minutes == 0) {
                EXPECT_FALSE(dlg->GetDlgItem(IDOK)->isEnabled());
                dlg->EndDialog(IDCANCEL);
                return;
            }
            EXPECT_TRUE(dlg->GetDlgItem(IDOK)->isEnabled());
            dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        cycles->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OFFSET_SCHEDULED_TIMES, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_TRUE(dialogUp);
        EXPECT_TRUE(sawDisabledOk);
    };
    offset({0, 0, 0, 1, false});
    EXPECT_EQ(startOf("PAYROLL DAILY"), "2026-01-06 06:00");
    // 01:30 back: the nightly cycle's start moves over no midnight, the daily's stays on its day.
    offset({1, 30, 0, 1, false});
    // 06:00 less 01:30 is 04:30, and for the nightly cycle 22:00 less 01:30 is 20:30. Both rows
    // were selected, so one dialog moves both.
    EXPECT_EQ(startOf("PAYROLL DAILY"), "2026-01-06 04:30");
    EXPECT_EQ(startOf("PAYROLL NIGHTLY"), "2026-01-31 20:30");
    // Forward by 05:00 twice: the nightly start crosses midnight and the month's end.
    offset({5, 0, 0, 0, false});
    offset({5, 0, 0, 0, false});
    // From 20:30 on 31 January ten hours lead to 06:30 on 1 February; the daily start goes from
    // 04:30 to 14:30 on the same day. The second run also shows that the rows are still selected
    // after the first.
    EXPECT_EQ(startOf("PAYROLL NIGHTLY"), "2026-02-01 06:30");
    EXPECT_EQ(startOf("PAYROLL DAILY"), "2026-01-06 14:30");
    // Duration, Minus 01:30: -90 minutes of type 3.
    offset({1, 30, 1, 1, false});
    EXPECT_EQ(durationOf("PAYROLL DAILY"), 0);
    EXPECT_EQ(durationOf("PAYROLL NIGHTLY"), 105);
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace

namespace {

// A server whose model does not define the offset method.
class BatchOffsetWithoutMethodTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        // The method is renamed, not deleted, so its row stays in the table and a search for the
        // old name finds nothing. The first test asserts that the client's model indeed lacks it.
        setup.addToStore = [](ReqSvrStore& store) {
            store.db().exec("UPDATE meta_method SET name = 'OffsetScheduleTimesRetired' "
                            "WHERE name = 'OffsetScheduleTimes'");
        };
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

TEST_F(BatchOffsetWithoutMethodTest, TheDialogSendsNothingWithoutATargetAndReportsAMissingMethodOnce)
{
    // The whole test rests on this: if the model still had the method, the dialog would get
    // further and the missing method would not be reported.
    ASSERT_EQ(s_console.app->GetModel()->method("OffsetScheduleTimes"), nullptr);
    CRescheduleBatchJobs dlg(nullptr);
    ASSERT_TRUE(dlg.Create(CRescheduleBatchJobs::IDD));
    // Two objects of class 41, numbers 1 and 2. Having more than one makes the single message
    // further down worth checking.
    dlg.SetObjIDV({ObjID(1, 41), ObjID(2, 41)});
    // With no target there is nothing to call the method on: the result is false and the operator
    // sees no message.
    EXPECT_FALSE(dlg.SaveDialogData());
    EXPECT_TRUE(prompts.boxes.empty());
    // With a target the missing method is named to the operator, once, and
    // nothing is reported as done.
    const RPQELLOBObj target = s_console.Obj("MVSS", "SYSA");
    ASSERT_TRUE(target);
    dlg.SetTarget(target);
    // The store's last event number is compared before and after; if it is the same, no event was
    // recorded for the attempt.
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_FALSE(dlg.SaveDialogData());
    // One message for two objects: the missing method is found once for the call and not once per
    // object.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("the method 'OffsetScheduleTimes' is not defined"), std::string::npos)
        << prompts.boxes[0].text;
    EXPECT_EQ(s_console.store->lastEventNo(), before);
    dlg.DestroyWindow();
}

// The offset is read as the operator types it; what hours and minutes
// cannot hold is refused with a beep, stays in the field as typed, and OK is
// not offered: the field never reads a time OK would not apply.
TEST_F(BatchOffsetWithoutMethodTest, TypedOffsetsAreTakenAsTypedAndWhatTheFieldsCannotHoldIsRefused)
{
    struct Case {
        const char* typed;
        const char* shown;  // what the field reads
        bool refused;
    };
    // Accepted entries are filled up to two digits each: "1:30" and "0130" both read 01:30, "9:5"
    // reads 09:05. Refused ones stay letter for letter: "2459" has 24 hours, "0960" has 60
    // minutes, "1:2:3" has a part too many.
    const Case cases[] = {
        {"1:30", "01:30", false}, {"0130", "01:30", false}, {"23:59", "23:59", false}, {"9:5", "09:05", false},
        {"99:59", "99:59", true}, {"2459", "2459", true},   {"0960", "0960", true},   {"1:2:3", "1:2:3", true},
    };
    // As the characters alone, and as a keyboard sends them: ":" with the
    // Shift key pressed before it and released after.
    auto keyboard = [](QWidget* edit, const char* typed) {
        for (const char* c = typed; *c; ++c) {
            if (*c != ':') {
                QTest::keyClick(edit, *c);
                continue;
            }
            QTest::keyPress(edit, Qt::Key_Shift);
            QTest::keyClick(edit, ':', Qt::ShiftModifier);
            QTest::keyRelease(edit, Qt::Key_Shift, Qt::ShiftModifier);
        }
    };
    for (bool withShift : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (withShift ? " with Shift" : ""));
            // Cleared for each entry, as the recorder lives for the whole test and a beep of a
            // refused entry would be counted against the next one.
            prompts.beeps.clear();
            CRescheduleBatchJobs dlg(nullptr);
            ASSERT_TRUE(dlg.Create(CRescheduleBatchJobs::IDD));
            QDateTimeEdit* edit = dlg.Picker()->Edit();
            edit->setFocus();
            if (withShift) keyboard(edit, c.typed);
            else QTest::keyClicks(edit, c.typed);
            EXPECT_EQ(edit->text().toStdString(), c.shown);
            // The time is compared for accepted entries alone, since a refused text is not a time
            // the field could give.
            if (!c.refused) {
                EXPECT_EQ(edit->time().toString("HH:mm").toStdString(), c.shown);
            }
            EXPECT_EQ(!prompts.beeps.empty(), c.refused);
            EXPECT_EQ(dlg.GetDlgItem(IDOK)->isEnabled(), !c.refused);
            // A refusal says so beside the field.
            EXPECT_EQ(dlg.GetDlgItem(CRescheduleBatchJobs::IDC_OFFSET_REFUSED)->isVisibleTo(dlg.GetWidget()),
                      c.refused);
            dlg.DestroyWindow();
        }
    // Corrected after a refusal: 9, then 9 refused, Backspace, then :59.
    CRescheduleBatchJobs dlg(nullptr);
    ASSERT_TRUE(dlg.Create(CRescheduleBatchJobs::IDD));
    QDateTimeEdit* edit = dlg.Picker()->Edit();
    // The first 9 is taken as an hour and the second makes 99, which is refused and kept.
    // Backspace leaves 9, and ":59" then completes 09:59. Notice and grey OK have to disappear
    // with that.
    QTest::keyClicks(edit, "99");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, ":59");
    EXPECT_EQ(edit->time(), QTime(9, 59));
    EXPECT_EQ(edit->text(), "09:59");
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->isEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(CRescheduleBatchJobs::IDC_OFFSET_REFUSED)->isVisibleTo(dlg.GetWidget()));
    // The dialog gives the offset in minutes: nine hours are 540, and 59 more make 599.
    EXPECT_EQ(dlg.OffsetMinutes(), 9 * 60 + 59);
    dlg.DestroyWindow();
}

// A refused offset stays in the field, OK grey, whatever the operator does
// next short of mending it; once the field reads a time again, OK is offered
// for that time.
TEST_F(BatchOffsetWithoutMethodTest, ARefusedOffsetStaysInTheFieldUntilItIsMended)
{
    struct Case {
        const char* name;
        std::function<void(QDateTimeEdit*)> act;
        // Null where the resulting time is not written down here; the text is then compared with
        // the time the field itself holds.
        const char* shown;  // what the field reads afterwards; OK is offered exactly when it is a time
        bool refused;
    };
    // The focus events are sent straight to the field, so the case does not depend on which window
    // the system has made active.
    auto focus = [](QDateTimeEdit* edit, QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &event);
    };
    // Another digit is added to the refused text, giving 99:591. Four Backspaces take ":59" and
    // one 9 away, and the 9 that is left reads as 09:00. The Home key also ends at 09:00, the hour
    // given by the first 9 before the second one was refused.
    const Case cases[] = {
        {"leaving the field and coming back",
         [&](QDateTimeEdit* e) {
             focus(e, QEvent::FocusOut);
             focus(e, QEvent::FocusIn);
         },
         "99:59", true},
        {"Enter", [](QDateTimeEdit* e) { QTest::keyClick(e, Qt::Key_Return); }, "99:59", true},
        {"Tab, which would step to the minutes", [](QDateTimeEdit* e) { QTest::keyClick(e, Qt::Key_Tab); }, "99:59",
         true},
        {"more digits", [](QDateTimeEdit* e) { QTest::keyClicks(e, "1"); }, "99:591", true},
        {"Backspace back to a time", [](QDateTimeEdit* e) { QTest::keyClicks(e, "\b\b\b\b"); }, "09:00", false},
        {"the up arrow key", [](QDateTimeEdit* e) { QTest::keyClick(e, Qt::Key_Up); }, nullptr, false},
        {"the spin buttons", [](QDateTimeEdit* e) { e->stepBy(1); }, nullptr, false},
        {"the Home key", [](QDateTimeEdit* e) { QTest::keyClick(e, Qt::Key_Home); }, "09:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRescheduleBatchJobs dlg(nullptr);
        ASSERT_TRUE(dlg.Create(CRescheduleBatchJobs::IDD));
        QDateTimeEdit* edit = dlg.Picker()->Edit();
        QTest::keyClicks(edit, "99:59");
        EXPECT_EQ(edit->text(), "99:59");
        c.act(edit);
        // The arrows step the time held before the refusal: the field reads
        // that time stepped, and OK offers it.
        const QString shown = c.shown ? QString(c.shown) : edit->time().toString("HH:mm");
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(dlg.GetDlgItem(IDOK)->isEnabled(), !c.refused);
        EXPECT_EQ(dlg.GetDlgItem(CRescheduleBatchJobs::IDC_OFFSET_REFUSED)->isVisibleTo(dlg.GetWidget()), c.refused);
        if (!c.refused) {
            // The time must not be 00:00, because OK is not offered for an offset of nothing.
            EXPECT_NE(edit->time(), QTime(0, 0));
            // What OK would apply has to be the time in the field: 09:00 gives 540 minutes, not a
            // value left from before the refusal.
            EXPECT_EQ(dlg.OffsetMinutes(), edit->time().hour() * 60 + edit->time().minute());
        }
        dlg.DestroyWindow();
    }
}

}  // namespace

namespace {

TEST_F(BatchViewsTest, ACycleSetPlaysItsAlertSoundWhenItsStateTurnsAndNotOnRepaint)
{
    std::vector<QELString> played;
    // The count of sound devices is set to 1 and the player is replaced by one that writes the
    // name down, so the test depends on no sound hardware and nothing is heard.
    s_console.app->SetWaveDevices(1);
    CVeltrixApp::SetSoundPlayer([&](const QELString& name, const QELString&) {
        played.push_back(name);
        return TRUE;
    });
    // The player holds a reference to the local list of names. The guard is declared after that
    // list, so it is destroyed first and takes the player out while the list still exists.
    struct Restore {
        ~Restore()
        {
            CVeltrixApp::SetSoundPlayer(nullptr);
            s_console.app->SetWaveDevices(0);
        }
    } restore;
    auto views = Open(kViewBatchCycleSet, "MVSS", "SYSB");
    ASSERT_EQ(views.size(), 3u);
    CStateStatusView* sets = views[0];
    // Opening the view is already a turn of the state, from unknown to red, and plays one sound.
    EXPECT_EQ(played, (std::vector<QELString>{"QELVeltrix_RedAlert"}));  // the red set, once
    // Repainting and refreshing what did not change play nothing.
    for (int i = 0; i < 3; ++i) {
        // repaint() draws at once and does not wait for an event, so the rows are really drawn
        // three times more.
        sets->GetListCtrl()->GetView()->viewport()->repaint();
        uitest::ProcessEvents();
    }
    sets->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_EQ(played.size(), 1u);
    // The set turns yellow: one yellow sound at the run that finds it.
    const auto set = s_console.store->findObjByName("BCYS", "SYSB Production Batch");
    // The new state is written straight into the store. The view learns of it at the next refresh,
    // which makes that refresh the one that should play.
    ASSERT_TRUE(s_console.store->setObjAttr(
        set->id, {*s_console.store->stringToId("AlertState"), StoreValue::ofText("GENC/STCR-1/ALRS-2/T/Desc",
                                                                                 StoreValue::LinkAttr)}));
    sets->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    // The second refresh finds the set still yellow and has to stay silent, so the list ends with
    // one red and one yellow sound.
    sets->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_EQ(played, (std::vector<QELString>{"QELVeltrix_RedAlert", "QELVeltrix_YellowAlert"}));
}

}  // namespace

namespace {

TEST_F(BatchViewsTest, ACaptionBeginningWithCaretsLeavesItsColumnOutAndTheOthersKeepTheirDrawing)
{
    // The string table serves the whole process, so the caption is put back however the test ends.
    struct Restore {
        ~Restore() { StringTable::Add(IDS_JOB_COLUMN_ORDER, "Order"); }
    } restore;
    // Changed before the view is opened, because the columns are made from the captions at that
    // time.
    StringTable::Add(IDS_JOB_COLUMN_ORDER, "^^^Order");
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    CBatchCycleJobListCtrl& list = jobs->JobList();
    ASSERT_EQ(list.GetItemCount(), 6);
    std::vector<QELString> captions;
    // With "Order" left out the columns behind it move up by one. Plain indexes are used from here
    // on, since the constants of the list count the full set of columns.
    for (int c = 0; c < 4; ++c) captions.push_back(list.GetColDesc(c)->caption);
    EXPECT_EQ(captions, (std::vector<QELString>{"AlertState", "Ownership", "Job Type", "Job"}));
    EXPECT_EQ(list.GetColDesc(9)->caption, "# Starts");  // the table's caption, not the default
    // The key picture is still drawn in the job type's column, now the third, and not in the job's.
    const int key = RowNamed(&list, "PAYD30", 3);
    ASSERT_GE(key, 0);
    EXPECT_EQ(list.DisplayText(key, 2), "Key Job");
    // Paints one cell on white and looks for the key's colour in its left 24 by 16 pixels. The
    // painter is ended before the pixels are read.
    auto hasKey = [&](int column) {
        QImage image(60, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        list.PaintCell(p, QRect(0, 0, 60, 18), key, column, false, false);
        p.end();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                if (image.pixelColor(x, y) == QColor(200, 150, 20)) return true;
        return false;
    };
    EXPECT_TRUE(hasKey(2));
    EXPECT_FALSE(hasKey(3));
}

// With scope 0 the history is that of the selected row's object, which for PAYD30 is the batch job
// ABACKUP; with scope 1 it is that of the cycle, whatever is selected. Without a selection scope 0
// has no object to ask for and says so.
TEST_F(BatchViewsTest, TheHistoryButtonOpensTheHistoryOfTheSelectedJobOrOfTheWholeCycle)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    // Kept so that a history window can be told from the summary: if another child is active after
    // the button was pressed, that is the window that opened.
    CMDIChildWnd* summary = s_console.frame->MDIGetActive();
    ASSERT_EQ(jobs->GetDlgItemText(IDC_BATCH_HISTORY_BUTTON), "&History...");
    // Which object the history was asked for: the view that opened, or the refusal that names it.
    auto historyOf = [&]() -> QELString {
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        if (child && child != summary) {
            auto* doc = dynamic_cast<CQELDocument*>(child->GetActiveView()->GetDocument());
            RPQELLOBObj obj = doc ? doc->GetViewObj() : RPQELLOBObj();
            const QELString name = obj ? obj->name() : QELString("?");
            child->SendMessage(WM_CLOSE);
            uitest::ProcessEvents();
            return name;
        }
        if (prompts.boxes.empty()) return "nothing";
        const QELString text = prompts.boxes.back().text;
        prompts.boxes.clear();
        return text;
    };
    struct Case {
        const char* what;
        int scope;
        const char* row;  // the selected row
        const char* expected;
    } cases[] = {
        {"a key job: its batch job", 0, "PAYD30", "ABACKUP"},
        {"another job: its entry", 0, "PAYD40", "PAYD40"},
        {"all jobs: the cycle", 1, "PAYD40", "PAYROLL DAILY"},
        {"no job selected: it says so", 0, nullptr, "No object is currently selected!"},
        {"all jobs, none selected: the cycle", 1, nullptr, "PAYROLL DAILY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.row) {
            Click(jobs, RowNamed(&jobs->JobList(), c.row, CBatchCycleJobListCtrl::kJob));
        } else {
            CQELMethodListCtrl* list = jobs->GetListCtrl();
            // A state of 0 with both bits in the mask takes selection and focus away from the row.
            for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
        jobs->m_historyScope = c.scope;
        // The scope is carried into the controls before the button is pressed, so that reading
        // them again cannot bring the old choice back.
        jobs->UpdateData(FALSE);
        jobs->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BATCH_HISTORY_BUTTON, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_NE(historyOf().find(c.expected), std::string::npos);
    }
}

TEST_F(BatchViewsTest, ADroppedBatchJobIsLinkedToTheCycleAndWhatIsListedOrCannotBeLinkedIsRefused)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    ASSERT_EQ(jobs->JobList().GetItemCount(), 6);
    struct Case {
        const char* what;
        const char *cid, *name;
    } refused[] = {
        {"a key job listed through its entry", "BATC", "ABACKUP"},
        {"a listed job entry", "BCJ", "PAYD40"},
        {"another cycle's entry: it has one parent", "BCJ", "PAYN10"},
        {"no batch job", "MVSS", "SYSB"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        auto record = RecordOf(s_console.Obj(c.cid, c.name));
        COleDataObject data(record.get());
        // Entering, moving over and dropping are all tried, because the drop has to refuse by
        // itself and cannot rely on the pointer having shown that nothing would happen.
        EXPECT_EQ(jobs->OnDragEnter(&data, 0, QPoint(5, 5)), DROPEFFECT_NONE);
        EXPECT_EQ(jobs->OnDragOver(&data, 0, QPoint(5, 5)), DROPEFFECT_NONE);
        EXPECT_FALSE(jobs->OnDrop(&data, DROPEFFECT_MOVE, QPoint(5, 5)));
    }
    auto record = RecordOf(s_console.Obj("BATC", "AARCHIVE"));
    COleDataObject data(record.get());
    EXPECT_EQ(jobs->OnDragOver(&data, 0, QPoint(5, 5)), DROPEFFECT_MOVE);
    // Without the right: a beep and the message, and nothing is linked.
    s_console.app->GetModel()->authorization()->unAuthorize();
    EXPECT_FALSE(jobs->OnDrop(&data, DROPEFFECT_MOVE, QPoint(5, 5)));
    s_console.app->GetModel()->authorization()->authorize(2);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Insufficient Privilege to perform operation.");
    EXPECT_EQ(prompts.beeps.size(), 1u);
    prompts.boxes.clear();
    const auto cycle = s_console.store->findObjByName("BTCY", "PAYROLL DAILY");
    const auto archive = s_console.store->findObjByName("BATC", "AARCHIVE");
    ASSERT_TRUE(cycle && archive);
    EXPECT_TRUE(s_console.store->findLinks("BTKJ", cycle->id, archive->id).empty());
    // Counted while the link does not exist yet. A copy of the job would be one more object below
    // the cycle, so an unchanged count together with a new BTKJ link shows that the job itself was
    // linked.
    const size_t below = s_console.store->findDescendents(cycle->id, {"BCJ", "BATC"}, "").size();
    // With it the job is linked, not copied, and listed after the refresh.
    ASSERT_TRUE(jobs->OnDrop(&data, DROPEFFECT_MOVE, QPoint(5, 5)));
    uitest::ProcessEvents();
    EXPECT_EQ(s_console.store->findLinks("BTKJ", cycle->id, archive->id).size(), 1u);
    EXPECT_EQ(s_console.store->findDescendents(cycle->id, {"BCJ", "BATC"}, "").size(), below);
    EXPECT_GE(RowNamed(&jobs->JobList(), "AARCHIVE", CBatchCycleJobListCtrl::kJob), 0);
    EXPECT_EQ(jobs->OnDragOver(&data, 0, QPoint(5, 5)), DROPEFFECT_NONE) << "now listed";
    EXPECT_TRUE(prompts.boxes.empty());
    // The link is taken out of the shared store again, as other tests expect six jobs in this
    // cycle.
    ASSERT_TRUE(s_console.store->deleteLink(StoreLink{"BTKJ", cycle->id, archive->id, 2}));
}

}  // namespace

namespace {

// Asks a view whether it offers a command, the way a menu does before it opens. A new QAction is
// enabled, so false means that the update turned it off. The caption the view gives the command is
// returned on request.
bool Enabled(CWnd* view, UINT id, QELString* text = nullptr)
{
    QAction action;
    CCmdUI ui(id, &action);
    ui.DoUpdate(view);
    if (text) *text = action.text().toStdString();
    return action.isEnabled();
}

// Selects exactly the named jobs: all rows are cleared first, then the names are looked up one by
// one, and the last one found is left with the focus set. Unlike Click it does not call the view's
// click handler. A name that is not listed is passed over without a sign.
void Select(CBatchCycleJobView* jobs, std::initializer_list<const char*> names)
{
    CBatchCycleJobListCtrl& list = jobs->JobList();
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (const char* name : names) {
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (list.DisplayText(r, CBatchCycleJobListCtrl::kJob) == name)
                list.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

TEST_F(BatchViewsTest, KeyJobsToggleBothWaysAndOnlyKeyJobsTakeNotesAndOffsets)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    // The test turns the key status of ABACKUP off and on in the shared store. The guard writes
    // the value 2 back, even if the test stops halfway with the job converted.
    struct RestoreKeys {
        ~RestoreKeys()
        {
            auto& st = *s_console.store;
            const auto key = *st.stringToId("KeyStatus");
            st.setObjAttr(st.findObjByName("BATC", "ABACKUP")->id, {key, StoreValue::ofLong(2, StoreValue::ULong)});
        }
    } restoreKeys;
    // The editor installed here does nothing, so a note command could open no window; the guard
    // below removes it again.
    CQELMethodView::SetNoteEditor([](const RPQELLOBObj&, const QELString&, CWnd*) {});
    struct RestoreEditor {
        ~RestoreEditor() { CQELMethodView::SetNoteEditor(nullptr); }
    } restoreEditor;
    // The kind the row shows, read again after the view refreshed.
    const auto rowIsKey = [&](const char* name) {
        CBatchCycleJobListCtrl& list = jobs->JobList();
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (list.DisplayText(r, CBatchCycleJobListCtrl::kJob) == name) return list.IsKeyJobRow(r);
        ADD_FAILURE() << name << " is not listed";
        return false;
    };

    Select(jobs, {});
    EXPECT_FALSE(Enabled(jobs, ID_TOGGLE_KEY_JOB));
    EXPECT_FALSE(Enabled(jobs, ID_OFFSET_JOB_SCHEDULED_TIMES));
    // PAYD30 stands for the key job ABACKUP: converted to a non-key job and
    // back, each time from the row the last change left. PAYD40 stands for
    // no batch job: the server refuses, the operator is told, the row stays.
    struct Case {
        const char* row;
        bool keyBefore;
        const char* toggleText;
        bool keyAfter;
        size_t messages;
    } cases[] = {
        {"PAYD30", true, "&Convert to Non-key job...", false, 0},
        {"PAYD30", false, "&Convert to Key job...", true, 0},
        {"PAYD40", false, "&Convert to Key job...", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + (c.keyBefore ? " key" : " non-key"));
        prompts.boxes.clear();
        Select(jobs, {c.row});
        ASSERT_EQ(rowIsKey(c.row), c.keyBefore);
        QELString text;
        EXPECT_TRUE(Enabled(jobs, ID_TOGGLE_KEY_JOB, &text));
        EXPECT_EQ(text, c.toggleText);
        EXPECT_EQ(Enabled(jobs, ID_OBJ_NOTE), c.keyBefore);
        EXPECT_EQ(Enabled(jobs, ID_OFFSET_JOB_SCHEDULED_TIMES), c.keyBefore);
        jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOGGLE_KEY_JOB, BN_CLICKED), 0);
        // The command queues its work and returns, so the row still shows the old kind here; it
        // changes when the events are processed on the next line.
        EXPECT_EQ(rowIsKey(c.row), c.keyBefore) << "the toggle waits for its message";
        uitest::ProcessEvents();
        EXPECT_EQ(rowIsKey(c.row), c.keyAfter);
        EXPECT_EQ(prompts.boxes.size(), c.messages);
    }
    // One job that is not a key job among the selected disables the offset.
    Select(jobs, {"PAYD30", "PAYD40"});
    EXPECT_FALSE(Enabled(jobs, ID_OFFSET_JOB_SCHEDULED_TIMES));
}

// The row of PAYD30 stands for ABACKUP in other commands, but an offset has to reach the entry in
// the cycle: the start of the BCJ object moves and that of the BATC object does not.
TEST_F(BatchViewsTest, AKeyJobIsOffsetAsTheEntryItsCycleLists)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    auto& store = *s_console.store;
    auto startOf = [&](const char* cid, const char* name) {
        auto v = store.objAttr(store.findObjByName(cid, name)->id, store.stringToId("CurrEstStart").value_or(-1));
        return v ? v->asText().substr(0, 16) : std::string("-");
    };
    const std::string entryBefore = startOf("BCJ", "PAYD30"), jobBefore = startOf("BATC", "ABACKUP");
    Select(jobs, {"PAYD30"});
    // The ids for the offset come from FindObjID, which gives the entry listed in the row, and not
    // from GetRowObj, which gives the batch job for a key row.
    EXPECT_EQ(jobs->SelectedEntryIds(), (std::vector<ObjID>{jobs->JobList().FindObjID(jobs->JobList().GetCurSel())}));
    // Offsets the selected rows by 00:30 (sign 0: later, 1: earlier); whether the dialog came up.
    auto offset = [&](int sign) {
        bool dialogUp = false;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            auto* dlg = dynamic_cast<CRescheduleBatchJobs*>(&d);
            ASSERT_NE(dlg, nullptr);
            dialogUp = true;
            dlg->m_nOffsetType = 0;
            dlg->m_nOffsetSign = sign;
            dlg->UpdateData(FALSE);
            dlg->Picker()->Edit()->setTime(QTime(0, 30));
            uitest::ProcessEvents();
            dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OFFSET_JOB_SCHEDULED_TIMES, BN_CLICKED), 0);
        uitest::ProcessEvents();
        return dialogUp;
    };
    EXPECT_TRUE(offset(0));
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_NE(startOf("BCJ", "PAYD30"), entryBefore);
    EXPECT_EQ(startOf("BATC", "ABACKUP"), jobBefore);
    // Back where it was.
    Select(jobs, {"PAYD30"});
    EXPECT_TRUE(offset(1));
    // Thirty minutes later and then thirty earlier must give exactly the old time, which also
    // leaves the store as it was found.
    EXPECT_EQ(startOf("BCJ", "PAYD30"), entryBefore);
}

TEST_F(BatchViewsTest, TheInsertCommandsMakeABatchJobOrACycleJob)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    for (auto [id, title] : {std::pair{UINT(ID_INSERT_KEY_BATCH_JOB), "Insert Batch Job"},
                             std::pair{UINT(ID_INSERT_NONKEY_BATCH_JOB), "Insert Cycle Job"}}) {
        SCOPED_TRACE(title);
        EXPECT_TRUE(Enabled(jobs, id));
        QELString shown;
        // The driver notes the title and cancels, so the dialog is shown to be the right one
        // without anything being inserted. The title stays empty if no dialog comes up, and the
        // comparison fails.
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            shown = d.GetWindowText();
            d.EndDialog(IDCANCEL);
        });
        jobs->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_EQ(shown, title);
    }
}

// The jobs PAYD10 to PAYD60 form a chain, so the neighbours of any job are the ones next to it by
// number. The test follows the navigator from no job to PAYD40, on to PAYD50, and through hiding
// and showing.
TEST_F(BatchViewsTest, TheNavigatorFollowsTheSelectedJobAndWalksTheChain)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    Select(jobs, {});
    jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_JOB_NAVIGATOR, BN_CLICKED), 0);
    uitest::ProcessEvents();
    CBatchJobNavigatorFrame* nav = jobs->GetNavigator();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->IsWindowVisible());
    EXPECT_EQ(nav->GetWindowText(), "Batch Job Navigator: <empty>");
    CBatchJobNavigatorView* before = nav->Pane(CBatchJobNavigatorView::kPredecessors);
    CBatchJobNavigatorView* after = nav->Pane(CBatchJobNavigatorView::kSuccessors);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->GetListCtrl().GetItemCount(), 0);
    EXPECT_EQ(after->GetListCtrl().GetItemCount(), 0);
    auto names = [](CBatchJobNavigatorView* pane) {
        std::vector<QELString> out;
        CBatchJobNavigatorListCtrl& list = pane->GetListCtrl();
        for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.DisplayText(r, 1));
        return out;
    };
    // A click on a job moves both panes to it.
    Click(jobs, RowNamed(&jobs->JobList(), "PAYD40", CBatchCycleJobListCtrl::kJob));
    uitest::ProcessEvents();
    EXPECT_EQ(nav->GetWindowText(), "Batch Job Navigator: Daily 06:00/PAYD40");
    EXPECT_EQ(names(before), (std::vector<QELString>{"PAYD30"}));
    EXPECT_EQ(names(after), (std::vector<QELString>{"PAYD50"}));
    // A double click on a successor selects it in the view and moves the navigator on.
    after->GetListCtrl().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    after->OnListDblClk();
    uitest::ProcessEvents();
    // The navigator does not move on by itself alone: the job view's own selection has to follow
    // to PAYD50, and the title and both panes have to agree with it.
    EXPECT_EQ(jobs->JobList().DisplayText(jobs->JobList().GetCurSel(), CBatchCycleJobListCtrl::kJob), "PAYD50");
    EXPECT_EQ(nav->GetWindowText(), "Batch Job Navigator: Daily 06:00/PAYD50");
    EXPECT_EQ(names(before), (std::vector<QELString>{"PAYD40"}));
    EXPECT_EQ(names(after), (std::vector<QELString>{"PAYD60"}));

    const QString path = uitest::SaveScreenshot(nav->GetWidget(), "batch-job-navigator");
    EXPECT_TRUE(QFile::exists(path));

    // Escape closes it; closed, it only hides; a job given meanwhile is
    // loaded when it shows again.
    QTest::keyClick(after->GetListCtrl().GetWidget(), Qt::Key_Escape);
    uitest::ProcessEvents();
    EXPECT_EQ(jobs->GetNavigator(), nav);
    EXPECT_FALSE(nav->IsWindowVisible());
    Click(jobs, RowNamed(&jobs->JobList(), "PAYD20", CBatchCycleJobListCtrl::kJob));
    uitest::ProcessEvents();
    // PAYD40 comes before PAYD50, the job shown last. The click on PAYD20 has not reached the
    // hidden panes, so they still hold the old rows until the window is shown again.
    EXPECT_EQ(names(before), (std::vector<QELString>{"PAYD40"}));
    jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_JOB_NAVIGATOR, BN_CLICKED), 0);
    uitest::ProcessEvents();
    EXPECT_TRUE(nav->IsWindowVisible());
    EXPECT_EQ(names(before), (std::vector<QELString>{"PAYD10"}));
    EXPECT_EQ(names(after), (std::vector<QELString>{"PAYD30"}));
    nav->SendMessage(WM_CLOSE);
    uitest::ProcessEvents();
    EXPECT_FALSE(nav->IsWindowVisible()) << "its close button hides it as well";
    // The pointer is the same after Escape and after the close button, so the job view can keep it
    // and show the same window later.
    EXPECT_EQ(jobs->GetNavigator(), nav);
    EXPECT_TRUE(prompts.boxes.empty());
}

// The navigator takes the keyboard each time it shows, though the operator
// worked in the main window: Escape closes it before any click into it.
TEST_F(BatchViewsTest, TheNavigatorShowsActiveSoEscapeClosesItAtOnce)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    QWidget* main = s_console.frame->GetWidget();
    // Two rounds, because the first creates the window and the second shows one that exists and
    // was hidden; each could fail to become active in its own way.
    for (const char* round : {"first show", "shown again"}) {
        SCOPED_TRACE(round);
        // Puts the main window in front first, as if the operator had been working there;
        // otherwise the navigator might be active for another reason.
        QApplication::setActiveWindow(main);
        uitest::ProcessEvents();
        ASSERT_EQ(QApplication::activeWindow(), main);
        jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_JOB_NAVIGATOR, BN_CLICKED), 0);
        uitest::ProcessEvents();
        CBatchJobNavigatorFrame* nav = jobs->GetNavigator();
        ASSERT_NE(nav, nullptr);
        ASSERT_TRUE(nav->IsWindowVisible());
        EXPECT_EQ(QApplication::activeWindow(), nav->GetWidget());
        // The key goes where a real one would go: to the widget with the focus or, when none has
        // it, to the active window. Sending it to the navigator directly would prove nothing about
        // the activation.
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QTest::keyClick(keys, Qt::Key_Escape);
        uitest::ProcessEvents();
        EXPECT_FALSE(nav->IsWindowVisible());
    }
}

// The two cases make the same link from opposite ends. Dropping PAYD10 on the predecessors of
// PAYD60 and dropping PAYD60 on the successors of PAYD10 both have to give a PRED link from PAYD10
// to PAYD60.
TEST_F(BatchViewsTest, AJobDroppedOnANavigatorPaneComesBeforeOrAfterItsJob)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    auto& store = *s_console.store;
    const auto first = store.findObjByName("BCJ", "PAYD10")->id, last = store.findObjByName("BCJ", "PAYD60")->id;
    auto linked = [&](StoreObjId src, StoreObjId dst) { return !store.findLinks("PRED", src, dst).empty(); };
    struct Case {
        const char* what;
        const char* job;      // the navigator's
        const char* dropped;  // onto the pane
        int pane;
    } cases[] = {
        {"the first job dropped before the last", "PAYD60", "PAYD10", CBatchJobNavigatorView::kPredecessors},
        {"the last job dropped after the first", "PAYD10", "PAYD60", CBatchJobNavigatorView::kSuccessors},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The job is selected before the command, because the navigator takes up the job that is
        // selected when it is shown.
        Select(jobs, {c.job});
        jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_JOB_NAVIGATOR, BN_CLICKED), 0);
        uitest::ProcessEvents();
        CBatchJobNavigatorView* pane = jobs->GetNavigator()->Pane(c.pane);
        ASSERT_NE(pane, nullptr);
        const int shown = pane->GetListCtrl().GetItemCount();
        // Its own job and a job it lists already show no drop.
        auto own = RecordOf(s_console.Obj("BCJ", c.job));
        COleDataObject ownData(own.get());
        EXPECT_EQ(pane->OnDragOver(&ownData, 0, QPoint(5, 5)), DROPEFFECT_NONE);
        if (shown > 0) {
            QELString cid;
            unsigned long number = 0;
            // The class is read from the row, since a neighbour may be a cycle entry or a batch
            // job and the object is looked up by class and name.
            ASSERT_TRUE(pane->GetListCtrl().RowJob(0, cid, number));
            auto listed = RecordOf(s_console.Obj(cid.c_str(), pane->GetListCtrl().DisplayText(0, 1).c_str()));
            COleDataObject listedData(listed.get());
            EXPECT_EQ(pane->OnDragOver(&listedData, 0, QPoint(5, 5)), DROPEFFECT_NONE);
        }
        // A job the view does not list is taken while dragged, but the drop adds nothing.
        auto stranger = RecordOf(s_console.Obj("BATC", "AARCHIVE"));
        COleDataObject strangerData(stranger.get());
        // The pointer alone does not settle it: AARCHIVE is accepted while it is dragged, and the
        // drop then finds that the view does not list it and returns false.
        EXPECT_EQ(pane->OnDragOver(&strangerData, 0, QPoint(5, 5)), DROPEFFECT_MOVE);
        EXPECT_FALSE(pane->OnDrop(&strangerData, DROPEFFECT_MOVE, QPoint(5, 5)));

        auto record = RecordOf(s_console.Obj("BCJ", c.dropped));
        COleDataObject data(record.get());
        EXPECT_EQ(pane->OnDragOver(&data, 0, QPoint(5, 5)), DROPEFFECT_MOVE);
        ASSERT_TRUE(pane->OnDrop(&data, DROPEFFECT_MOVE, QPoint(5, 5)));
        uitest::ProcessEvents();
        EXPECT_TRUE(linked(first, last));
        // The link must exist in one direction alone; a drop handled with the two ends swapped
        // would make PAYD60 come before PAYD10.
        EXPECT_FALSE(linked(last, first));
        EXPECT_EQ(pane->GetListCtrl().GetItemCount(), shown + 1);
        // Removed in each round. The next case makes the same link, and with the old one still
        // there it would appear to succeed without doing anything.
        ASSERT_TRUE(store.deleteLink(StoreLink{"PRED", first, last, 0}));
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

// An operator may look but not change: the commands the server would
// refuse (a job's kind, offsets of cycles and jobs, a dropped predecessor)
// are not offered, and a command sent all the same changes nothing.
TEST_F(BatchViewsTest, AnOperatorIsNotOfferedTheChangesTheServerWouldRefuse)
{
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    // Brings the admin back for the tests that follow. The documents are closed and their events
    // processed before the logout, so no view of the operator's session is open when the login
    // changes.
    struct Relogin {
        ~Relogin()
        {
            s_console.app->CloseAllDocuments(TRUE);
            uitest::ProcessEvents();
            s_console.app->GetModel()->logout();
            EXPECT_TRUE(s_console.Login("admin", "admin-pw"));
        }
    } relogin;
    auto views = Open(kViewBatchCycle, "MVSS", "SYSA");
    CBatchCycleJobView* jobs = JobsOf(views, "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    // Taken after the views are open, so the comparison at the end covers just the commands and
    // drops tried below.
    const int64_t events = s_console.store->lastEventNo();

    // The cycles: one chosen, no offset.
    CQELMethodListCtrl* cycles = views[0]->GetListCtrl();
    ASSERT_GT(cycles->GetItemCount(), 0);
    cycles->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(Enabled(views[0], ID_OFFSET_SCHEDULED_TIMES));
    // A key job: neither its kind nor its times.
    Select(jobs, {"PAYD30"});
    EXPECT_FALSE(Enabled(jobs, ID_TOGGLE_KEY_JOB));
    EXPECT_FALSE(Enabled(jobs, ID_OFFSET_JOB_SCHEDULED_TIMES));
    // A grey command is not yet a command that does nothing, so all three are sent past the menu.
    jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOGGLE_KEY_JOB, BN_CLICKED), 0);
    jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OFFSET_JOB_SCHEDULED_TIMES, BN_CLICKED), 0);
    views[0]->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OFFSET_SCHEDULED_TIMES, BN_CLICKED), 0);
    uitest::ProcessEvents();

    // The navigator shows the chain, but takes no job dropped on it.
    Select(jobs, {"PAYD60"});
    jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_JOB_NAVIGATOR, BN_CLICKED), 0);
    uitest::ProcessEvents();
    ASSERT_NE(jobs->GetNavigator(), nullptr);
    for (int mode : {CBatchJobNavigatorView::kPredecessors, CBatchJobNavigatorView::kSuccessors}) {
        CBatchJobNavigatorView* pane = jobs->GetNavigator()->Pane(mode);
        ASSERT_NE(pane, nullptr);
        // PAYD10 is neither PAYD60 itself nor next to it in the chain, so an administrator could
        // drop it here; the refusal comes from the operator's rights and not from the job.
        auto record = RecordOf(s_console.Obj("BCJ", "PAYD10"));
        COleDataObject data(record.get());
        EXPECT_EQ(pane->OnDragOver(&data, 0, QPoint(5, 5)), DROPEFFECT_NONE) << mode;
        EXPECT_FALSE(pane->OnDrop(&data, DROPEFFECT_MOVE, QPoint(5, 5))) << mode;
    }
    uitest::ProcessEvents();
    EXPECT_EQ(s_console.store->lastEventNo(), events);
    EXPECT_TRUE(prompts.boxes.empty()) << "nothing reached the server to be refused";
}

TEST_F(BatchViewsTest, NavigatorRowsPaintKeyAndActiveJobsAndSortOtherJobsFirst)
{
    CBatchCycleJobView* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Mon-Fri 22:00");
    ASSERT_NE(jobs, nullptr);
    jobs->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_JOB_NAVIGATOR, BN_CLICKED), 0);
    // The entry PAYN30 waits for the key job AEXTRACT.
    jobs->GetNavigator()->SetJob(jobs, "", s_console.Obj("BCJ", "PAYN30"));
    uitest::ProcessEvents();
    CBatchJobNavigatorView* pane = jobs->GetNavigator()->Pane(CBatchJobNavigatorView::kPredecessors);
    ASSERT_NE(pane, nullptr);
    CBatchJobNavigatorListCtrl& list = pane->GetListCtrl();
    ASSERT_GE(list.GetItemCount(), 1);
    // The key job is searched for by its kind, as its place among the predecessors is not fixed by
    // the test; -1 when there is none.
    const int key = [&] {
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (list.IsKeyJobRow(r)) return r;
        return -1;
    }();
    ASSERT_GE(key, 0);
    EXPECT_EQ(list.DisplayText(key, 0), "Key Job");
    QImage image(60, 18, QImage::Format_RGB32);
    QPainter p(&image);
    CQELMethodListCtrl::RowStyle style{RGB(0, 0, 0), RGB(255, 255, 255), false};
    list.OnItemPrePaint(p, QRect(0, 0, 60, 18), static_cast<unsigned>(key), false, style);
    EXPECT_EQ(style.background, CBatchJobNavigatorListCtrl::kKeyBackground);
    EXPECT_FALSE(style.bold);
    // Active as well: the active colour, set last, and bold.
    auto& store = *s_console.store;
    const auto extract = store.findObjByName("BATC", "AEXTRACT")->id;
    const auto state = *store.stringToId("CurrentState");
    // The state held before is kept as an optional, because the attribute may have no value; it is
    // written back at the end if there was one.
    const std::optional<StoreValue> was = store.objAttr(extract, state);
    ASSERT_TRUE(store.setObjAttr(extract, {state, StoreValue::ofText("BATC/STCR-1/STTP-3300/T/State",
                                                                     StoreValue::LinkAttr)}));
    // The store was changed behind the pane's back, so the same job is loaded again to make the
    // row show the new state.
    pane->LoadJob(jobs->GetNavigator()->GetJob());
    style = CQELMethodListCtrl::RowStyle{RGB(0, 0, 0), RGB(255, 255, 255), false};
    list.OnItemPrePaint(p, QRect(0, 0, 60, 18), static_cast<unsigned>(key), false, style);
    // The row is a key job and active at once. The active colour has to win, and the style was
    // reset above so that the key colour cannot be a leftover.
    EXPECT_EQ(style.background, CBatchJobNavigatorListCtrl::kActiveBackground);
    EXPECT_TRUE(style.bold);
    p.end();
    if (was) store.setObjAttr(extract, {state, *was});
}

// The comparison function is called directly with cells made here, once in each direction, since a
// sort needs answers that agree when the two sides are exchanged.
TEST(BatchJobRowsTest, KeyJobsSortAfterOtherJobsAndNullCellsFirstWhereverTheyLie)
{
    // Makes a cell in the form in which a result carries it. The caller owns it and has to release
    // both the contents and the structure.
    auto cell = [](const char* text) {
        auto* x = new tagQELVARIANT{};
        QELVariant(QELString(text)).fromTargetToXmit(x);
        return x;
    };
    // Two separate cells hold "BCJ", so that equality has to come from the contents; a comparison
    // of addresses would put one before the other.
    tagQELVARIANT *batc = cell("BATC"), *bcj = cell("BCJ"), *other = cell("BCJ");
    struct Case {
        const char* what;
        void *a, *b;
        int sign;
    } cases[] = {
        {"a key job after a cycle job", batc, bcj, 1},
        {"a cycle job before a key job", bcj, batc, -1},
        {"two cycle jobs alike", bcj, other, 0},
        {"two cycle jobs alike, the other way", other, bcj, 0},
        {"null first", nullptr, batc, -1},
        {"null first, the other way", batc, nullptr, 1},
        {"two nulls", nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int r = BatchJobRows::KeyJobsLast(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because just the sign of a comparison has a meaning: a
        // result of 5 counts as 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    for (tagQELVARIANT* x : {batc, bcj, other}) {
        // The contents are freed first and the structure after them, as freeXmit still needs the
        // structure.
        QELVariant::freeXmit(x);
        delete x;
    }
}

}  // namespace

// A click on "Job Type" puts the other jobs before the key jobs (again:
// after them); a click on "Order" brings the result's order back.
TEST_F(BatchViewsTest, JobTypeSortsKeyJobsLastAndOrderBringsTheResultsOrderBack)
{
    auto* jobs = JobsOf(Open(kViewBatchCycle, "MVSS", "SYSA"), "Daily 06:00");
    ASSERT_NE(jobs, nullptr);
    CBatchCycleJobListCtrl& list = jobs->JobList();
    ASSERT_EQ(list.GetItemCount(), 6);
    auto names = [&] {
        std::vector<QELString> n;
        for (int r = 0; r < list.GetItemCount(); ++r) n.push_back(list.DisplayText(r, CBatchCycleJobListCtrl::kJob));
        return n;
    };
    // The order in which the result came is kept as a reference, to be compared with the list
    // after the last click.
    const std::vector<QELString> result = names();
    ASSERT_EQ(result, (std::vector<QELString>{"PAYD10", "PAYD20", "PAYD30", "PAYD40", "PAYD50", "PAYD60"}));
    list.OnColumnClick(CBatchCycleJobListCtrl::kJobType);
    // Just the last row is checked, because it is the one key job's place that matters and not the
    // order among the five others.
    EXPECT_EQ(names().back(), "PAYD30") << "the key job after the others";
    EXPECT_EQ(list.DisplayText(5, CBatchCycleJobListCtrl::kJobType), "Key Job");
    list.OnColumnClick(CBatchCycleJobListCtrl::kJobType);
    EXPECT_EQ(names().front(), "PAYD30") << "descending: the key job first";
    list.OnColumnClick(CBatchCycleJobListCtrl::kOrder);
    EXPECT_EQ(names(), result);
    // No sort key is left after the click on "Order", so the rows are back in the result's order
    // because the sort was dropped and not because the column was sorted.
    EXPECT_EQ(list.GetNumSortKeys(), 0u);
}
