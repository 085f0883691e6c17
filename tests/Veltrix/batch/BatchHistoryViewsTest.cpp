// The batch history views against the stand-in request server in this
// process: the period's bounds read when chosen and sent in the server's
// form whatever the locale, a bound in a gap of the clocks kept as it is,
// the job id and type parameters, rows that are objects of their own, the
// workspace, the cycle view's command, and a picture.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QFile>
#include <QLocale>

#include <cstdlib>
#include <ctime>

#include "BatchHistoryIds.h"
#include "BatchViewIds.h"
#include "CBatchCycleHistView.h"
#include "CBatchCycleJobHistView.h"
#include "CBatchCycleJobView.h"
#include "CBatchCycleView.h"
#include "CMDIChildWnd.h"
#include "CQELDocument.h"
#include "DateTimePickerWidget.h"
#include "HistoryBoundField.h"
#include "IStorage.h"
#include "QELMetaRows.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "TimePeriods.h"
#include "ViewType.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::Held;
using Typed = CBatchHistoryView::TypedParameters;

// Takes the parsed value without testing it, so the text must be one that TimePeriods can parse.
// It is called here with fixed literals.
StoreValue NaiveTime(const char* text) { return *TimePeriods::parseNaiveTime(text); }

class BatchHistoryViewsTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one console, one store and one time zone. The
    // zone is set before the console starts, so that nothing in it works out a local time under
    // another zone first.
    static void SetUpTestSuite()
    {
        // Central European time: 02:30 on 29 March 2026 does not exist here.
        setenv("TZ", "Europe/Berlin", 1);
        // The C library takes up a changed TZ at tzset, and localtime_r, which Today() calls, need
        // not look at the variable again by itself.
        tzset();
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        // Adds a period of the test's own to the sample store. An ASSERT in this lambda returns
        // from the lambda and not from SetUpTestSuite, so a failure here is recorded while the
        // set-up goes on.
        setup.addToStore = [](ReqSvrStore& store) {
            auto stcr = store.findObjByName("STCR", "State Types");
            ASSERT_TRUE(stcr.has_value());
            // On that night the clocks go from 02:00 straight to 03:00, so both bounds, 02:30:00
            // and 02:59:59, lie in the missing hour. The Label is the text that ChoosePeriod looks
            // for in the period box, and the GENC link ties the period to the "State Types" object
            // found above.
            auto period = store.createObj("Clocks forward", "TIMP",
                                          {{*store.stringToId("Label"), StoreValue::ofText("Clocks forward")},
                                           {*store.stringToId("MinDateTime"), NaiveTime("2026-03-29 02:30:00")},
                                           {*store.stringToId("MaxDateTime"), NaiveTime("2026-03-29 02:59:59")}},
                                          {StoreLinkArg{"GENC", stcr->id, StoreLinkArg::NewIsDestination, 1}});
            ASSERT_TRUE(period.has_value());
        };
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
    }
    // The console is stopped while the suite's zone still holds. The second tzset puts the process
    // back on its default zone, so that suites run later in it are not on Berlin time.
    static void TearDownTestSuite()
    {
        s_console.Stop();
        unsetenv("TZ");
        tzset();
    }
    // Removes the three view keys before each test, so that settings stored under them by an
    // earlier test or run cannot change how this test's views open.
    void SetUp() override
    {
        QELRegKey workstation(HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation", 1);
        for (const char* key : {"BatchCycleHistViews", "BatchCycleJobHistViews", "BatchCycleViews"})
            workstation.DeleteKey(key);
    }
    // Runs after a failed ASSERT too, so a test may return early and leave its windows open. The
    // default locale belongs to the whole process and would otherwise carry over from the locale
    // test into the next one.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }

    // Opens a history view through the same entry as the other views and takes the active child
    // window as the new one. It gives nullptr when the opening fails or the active view is not a
    // View. Both state boxes are then put on a filter state, which is why the parameter texts
    // expected below name no state unless a test chooses one. The results of those two selections
    // are not reported to the caller.
    template <class View>
    static View* Open(int viewType, const char* cid, const char* name)
    {
        if (!CStateStatusView::OpenOn(viewType, s_console.Obj(cid, name))) return nullptr;
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        if (!child) return nullptr;
        child->MoveWindow(10, 10, 1050, 700);
        uitest::ProcessEvents();
        auto* view = dynamic_cast<View*>(child->GetActiveView());
        if (view) {
            SelectFilterState(view->DesiredStateBox());
            SelectFilterState(view->CurrentStateBox());
        }
        return view;
    }
    // Selects the first item whose Flags attribute has the bit of value 4 set: Flags of 6 would
    // match, since 6 & 4 is 4, and Flags of 3 would not. Items without an object, without the
    // attribute or with a null value are passed over. When nothing matches it returns false and
    // leaves the selection as it was.
    static bool SelectFilterState(QELObjCB& box)
    {
        const uint32_t flags = s_console.app->GetModel()->stringToId("Flags");
        for (int i = 0; i < box.GetCount(); ++i) {
            QELAbstractObj* obj = nullptr;
            const QELVField* f = box.GetItem(i, obj) && obj ? obj->findAttribute(flags) : nullptr;
            if (f && !f->value().isNull() && (f->value().asLong() & 4)) return box.SetCurSel(i) >= 0;
        }
        return false;
    }
    // Finds a state by the number of its object, so that the tests do not depend on the order of
    // the box. When the number is not there, the selection stays and the result is false.
    static bool SelectState(QELObjCB& box, uint32_t number)
    {
        for (int i = 0; i < box.GetCount(); ++i) {
            QELAbstractObj* obj = nullptr;
            if (box.GetItem(i, obj) && obj && obj->objID().objNum() == number) return box.SetCurSel(i) >= 0;
        }
        return false;
    }
    // Chooses the period of that label, as the operator does.
    static bool ChoosePeriod(CBatchHistoryView* view, const char* label)
    {
        // A missing combo box and an unknown label both end as -1 and so as false. Qt reports a
        // changed index only if it differs from the present one, so choosing the label that is
        // already shown raises no change.
        QComboBox* box = view->PeriodBox().Combo();
        const int at = box ? box->findText(label) : -1;
        if (at < 0) return false;
        box->setCurrentIndex(at);
        uitest::ProcessEvents();
        return true;
    }
    // Writes the parameters in the order they are sent, with a space after each, so expected texts
    // end in a space and an empty list gives an empty text. Strings stand in quotes and other
    // types do not, which lets a comparison tell '2' from 2.
    static std::string Text(const Typed& params)
    {
        std::string out;
        for (const auto& [name, value] : params)
            out += name + "=" + (value.type() == QELV_QELString ? "'" + value.asString() + "'" : value.asString()) + " ";
        return out;
    }
    // The flag picks the upper bound when true and the lower when false. A field that is absent
    // and one that is disabled both read as "locked".
    static std::string Shown(CBatchHistoryView* view, bool maximum)
    {
        DateTimePickerWidget* f = view->BoundField(maximum);
        return f && f->isEnabled() ? f->Edit()->text().toStdString() : "locked";
    }
    // Today's bounds in the server's form.
    static std::pair<std::string, std::string> Today()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const auto b = TimePeriods::boundsOf(1, local);
        // The first 19 characters are the date and time down to the seconds, as in "2026-03-29
        // 02:30:00"; whatever follows them is cut off.
        return {b.min.asText().substr(0, 19), b.max.asText().substr(0, 19)};
    }

    uitest::PromptRecorder prompts;
    // Static because the console outlives the single test; prompts, a plain member, starts afresh
    // with each test.
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole BatchHistoryViewsTest::s_console;

TEST_F(BatchHistoryViewsTest, APeriodsBoundsAreShownInTheLocaleAndSentInTheServersForm)
{
    const auto [from, to] = Today();
    struct Case {
        const char* locale;
        std::string shownMidnight;  // how the locale writes today's midnight
    } cases[] = {{"en_GB", QLocale("en_GB").toString(QDate::fromString(QString::fromStdString(from.substr(0, 10)),
                                                                       Qt::ISODate), QLocale::ShortFormat).toStdString()},
                 {"de_DE", QLocale("de_DE").toString(QDate::fromString(QString::fromStdString(from.substr(0, 10)),
                                                                       Qt::ISODate), QLocale::ShortFormat).toStdString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Set before the view is opened, so that its date fields are created under the locale of
        // the case.
        QLocale::setDefault(QLocale(c.locale));
        auto* view = Open<CBatchCycleHistView>(kViewBatchCycleHistory, "BTCY", "PAYROLL NIGHTLY");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ChoosePeriod(view, "All"));
        // No bounds: both fields locked, nothing sent but the cycle.
        EXPECT_EQ(Shown(view, false), "locked");
        EXPECT_EQ(Shown(view, true), "locked");
        // The whole text is compared, so this also shows that the filter states chosen in Open add
        // no parameter.
        EXPECT_EQ(Text(view->BuildHistoryParameters()), "batchCycleIDExpr='=2' ");

        ASSERT_TRUE(ChoosePeriod(view, "Today"));
        // Compares just as many characters as the date takes, so the time that the field shows
        // behind it is left out of the check.
        EXPECT_EQ(Shown(view, false).substr(0, c.shownMidnight.size()), c.shownMidnight);
        EXPECT_EQ(Text(view->BuildHistoryParameters()),
                  "batchCycleIDExpr='=2' minTime='" + from + "' maxTime='" + to + "' ");
        // A bound typed by hand gives way to the period's at the next run.
        view->BoundField(false)->SetValue(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC));
        // The digits go out as they stand in the field: 04:05:06 is sent as 04:05:06 and not moved
        // to Berlin time. Building the parameters does not by itself bring the period's bound
        // back; the refresh below does.
        EXPECT_NE(Text(view->BuildHistoryParameters()).find("minTime='2001-02-03 04:05:06'"), std::string::npos);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        EXPECT_NE(Text(view->BuildHistoryParameters()).find("minTime='" + from + "'"), std::string::npos);
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

// Follows bounds that no local clock can show from the model through the fields to the server. Any
// step that turned them into local time and back could move them, for instance to 03:30.
TEST_F(BatchHistoryViewsTest, ABoundInTheGapOfTheClocksIsKeptAsTheModelHasIt)
{
    auto* view = Open<CBatchCycleHistView>(kViewBatchCycleHistory, "BTCY", "TEST REGRESSION");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChoosePeriod(view, "Clocks forward"));
    EXPECT_EQ(Text(view->BuildHistoryParameters()),
              "batchCycleIDExpr='=5' minTime='2026-03-29 02:30:00' maxTime='2026-03-29 02:59:59' ");
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    // The one run listed shows that the server, too, took the two bounds as they were written.
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 1), "TEST REGRESSION");

    // The field itself, on any time of the gap.
    std::unique_ptr<DateTimePickerWidget> field(HistoryBoundField::Create());
    // The first and last second of the missing hour, then a time that Berlin has twice, as the
    // clocks go back on 25 October 2026, and the last second of a leap day. Each must come back
    // from the field with the same text it went in with.
    for (const QELSystemTime& t : {QELSystemTime(2026, 3, 29, 2, 0, 0), QELSystemTime(2026, 3, 29, 2, 59, 59),
                                   QELSystemTime(2026, 10, 25, 2, 30, 0), QELSystemTime(2028, 2, 29, 23, 59, 59)}) {
        ASSERT_TRUE(HistoryBoundField::Show(field.get(), t));
        EXPECT_EQ(HistoryBoundField::ServerText(HistoryBoundField::Read(field.get())), HistoryBoundField::ServerText(t));
    }
    // 2027 is not a leap year, so the date is refused. The field must then read as null and not
    // still hold the leap day of 2028 that the loop showed last.
    EXPECT_FALSE(HistoryBoundField::Show(field.get(), QELSystemTime(2027, 2, 29)));
    EXPECT_TRUE(HistoryBoundField::Read(field.get()).isNull());
}

// An object's class decides the parameter: a BATC goes out as keyJobIDExpr, a BCJ as
// nonkeyJobIDExpr, and for a cycle no job id is sent.
TEST_F(BatchHistoryViewsTest, TheJobHistorySendsTheJobByItsKindAndTheTypeAsANumber)
{
    struct Case {
        const char* cid;
        const char* name;
        std::string sent;
    } cases[] = {{"BTCY", "PAYROLL NIGHTLY", ""},
                 {"BATC", "AEXTRACT", "keyJobIDExpr='=2' "},
                 {"BCJ", "PAYN30", "nonkeyJobIDExpr='=9' "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = Open<CBatchCycleJobHistView>(kViewBatchJobHistory, c.cid, c.name);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ChoosePeriod(view, "All"));
        // The first entry of the job type box sends no jobTypeMask, as the texts expected in the
        // cases show.
        EXPECT_EQ(view->JobTypeBox().GetCurSel(), 0);
        EXPECT_EQ(Text(view->BuildHistoryParameters()), c.sent);
    }
    auto* view = Open<CBatchCycleJobHistView>(kViewBatchJobHistory, "BTCY", "PAYROLL NIGHTLY");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChoosePeriod(view, "All"));
    const EnumValueRow* key = nullptr;
    for (int i = 0; i < view->JobTypeBox().GetCount(); ++i)
        if (view->JobTypeBox().GetItem(i, key) && key && key->name == "Key") view->JobTypeBox().SetCurSel(i);
    // Chosen by hand, state 50 replaces the filter state that Open selected, so currentStateExpr
    // now appears among the parameters.
    ASSERT_TRUE(SelectState(view->CurrentStateBox(), 50));
    const Typed params = view->BuildHistoryParameters();
    EXPECT_EQ(Text(params), "currentStateExpr='=50' jobTypeMask=2 ");
    ASSERT_EQ(params.size(), 2u);
    // Text() writes every type but a string without quotes, so the exact type needs a check of its
    // own. The size check above makes the index valid.
    EXPECT_EQ(params[1].second.type(), QELV_ULONG);
}

TEST_F(BatchHistoryViewsTest, HistoryRowsAreObjectsOfTheirOwnAndAKeyJobIsPaintedAsOne)
{
    auto* view = Open<CBatchCycleJobHistView>(kViewBatchJobHistory, "BTCY", "PAYROLL NIGHTLY");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChoosePeriod(view, "All"));
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    CBatchCycleJobHistListCtrl& list = view->JobList();
    // The first row of each job is taken, because a history may list the same job several times.
    // Both indexes start at -1, so the checks after the loop stop the test before a missing row is
    // used.
    int keyRow = -1, entryRow = -1;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        if (list.DisplayText(r, 2) == "AEXTRACT" && keyRow < 0) keyRow = r;
        if (list.DisplayText(r, 2) == "PAYN30" && entryRow < 0) entryRow = r;
    }
    ASSERT_GE(keyRow, 0);
    ASSERT_GE(entryRow, 0);
    EXPECT_TRUE(list.IsKeyJobRow(keyRow));
    EXPECT_FALSE(list.IsKeyJobRow(entryRow));
    EXPECT_EQ(list.DisplayText(keyRow, CBatchCycleJobHistListCtrl::kJobTypeColumn), "Key Job");
    EXPECT_EQ(list.DisplayText(entryRow, CBatchCycleJobHistListCtrl::kJobTypeColumn), "");
    // The state, event type and priority columns find their cells by the
    // names the rows carry.
    for (int column : {4, 5, 6, 10}) {
        SCOPED_TRACE("column " + std::to_string(column));
        EXPECT_NE(list.DisplayText(keyRow, column), "");
    }

    // A row's object is its own: the job the other views show keeps its
    // present state, whatever the row says of the past.
    RPQELLOBObj job = s_console.Obj("BATC", "AEXTRACT");
    ASSERT_TRUE(job);
    // The list has been filled by now. Had its rows been written into the objects of the model,
    // srctime could turn up on the shared job; it must be absent there, and the key row must hold
    // a container other than that job.
    const uint32_t srctime = s_console.app->GetModel()->stringToId("srctime");
    for (int r = 0; r < list.GetItemCount(); ++r) ASSERT_NE(list.AttributeContainer(r), nullptr);
    EXPECT_EQ(job->findAttribute(srctime), nullptr);
    EXPECT_NE(list.AttributeContainer(keyRow), static_cast<const QELAttributeContainer*>(job.get()));

    // The key job's row is grey.
    QImage image(400, 18, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        CQELMethodListCtrl::RowStyle style;
        // Asks for the row's style without a window, by handing the paint hook a painter on an
        // image. What is checked is the background returned in style, not the pixels of the image.
        list.OnItemPrePaint(p, QRect(0, 0, 400, 18), static_cast<unsigned>(keyRow), false, style);
        EXPECT_EQ(style.background, CBatchCycleJobHistListCtrl::kKeyBackground);
    }
}

TEST_F(BatchHistoryViewsTest, TheWorkspaceKeepsThePeriodStatesJobTypeAndAlertState)
{
    auto* view = Open<CBatchCycleJobHistView>(kViewBatchJobHistory, "BTCY", "PAYROLL NIGHTLY");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChoosePeriod(view, "Last 7 days"));
    ASSERT_TRUE(SelectState(view->CurrentStateBox(), 50));
    ASSERT_TRUE(SelectState(view->DesiredStateBox(), 48));
    view->JobTypeBox().SetCurSel(2);
    view->AlertStateBox().SetCurSel(2);
    // Taken while all five choices are in place and compared again after the restore. The stream
    // read below holds three ids, so the job type and the alert state are judged by this text
    // alone.
    const std::string sent = Text(view->BuildHistoryParameters());
    viewtest::Workspace ws;
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));

    // The stream: the period's, current state's and desired state's ids.
    std::vector<uint8_t> bytes(256);
    {
        Held<IStream> s(subStream(storage.get(), CBatchCycleJobHistView::kStreamName, 0));
        ASSERT_TRUE(s);
        uint32_t got = 0;
        s->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
        // Cuts the buffer down to what was read, so that the comparison below covers the length of
        // the stream as well as its content.
        bytes.resize(got);
    }
    std::vector<uint8_t> want;
    const uint16_t timp = *s_console.store->classNumber("TIMP"), sttp = *s_console.store->classNumber("STTP");
    // The order is part of the format: period, current state, desired state. Each id is a
    // four-byte length, lowest byte first, then the text and a zero byte, and the length counts
    // that zero. An id text of six characters would give 7, 0, 0, 0, the six characters and 0,
    // eleven bytes in all.
    for (const ObjID& id : {ObjID(2, timp), ObjID(50, sttp), ObjID(48, sttp)}) {
        const std::string t = id.asString();
        const uint32_t n = static_cast<uint32_t>(t.size() + 1);
        for (int i = 0; i < 4; ++i) want.push_back(static_cast<uint8_t>(n >> (8 * i)));
        want.insert(want.end(), t.begin(), t.end());
        want.push_back(0);
    }
    EXPECT_EQ(bytes, want);

    auto* other = Open<CBatchCycleJobHistView>(kViewBatchJobHistory, "BTCY", "PAYROLL NIGHTLY");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, view);
    // Moves the second window off the stored period first, so that "Last 7 days" can only come
    // from the restore.
    ASSERT_TRUE(ChoosePeriod(other, "All"));
    ASSERT_TRUE(other->RestoreWorkspace(storage.get()));
    EXPECT_EQ(other->PeriodBox().Combo()->currentText(), "Last 7 days");
    EXPECT_EQ(Text(other->BuildHistoryParameters()), sent);

    // Without the stream the search stays as it is.
    Held<IStorage> empty(subStorage(ws.root(), "002", 1));
    // The restore above left "Last 7 days" in the box. With "All" chosen again, a failed restore
    // that still touched the search would show.
    ASSERT_TRUE(ChoosePeriod(other, "All"));
    EXPECT_FALSE(other->RestoreWorkspace(empty.get()));
    EXPECT_EQ(other->PeriodBox().Combo()->currentText(), "All");
}

// The batch views select their state boxes by position; on the sample model
// each opens on filter states, so that it lists every cycle, job and event.
TEST_F(BatchHistoryViewsTest, EveryBatchViewOpensOnFilterStates)
{
    const uint32_t flags = s_console.app->GetModel()->stringToId("Flags");
    // Tests the selected item by the same bit that SelectFilterState looks for, but changes
    // nothing in the box.
    auto isFilter = [&](QELObjCB& box) {
        QELAbstractObj* obj = nullptr;
        const QELVField* f = box.GetItem(box.GetCurSel(), obj) && obj ? obj->findAttribute(flags) : nullptr;
        return f && !f->value().isNull() && (f->value().asLong() & 4) != 0;
    };
    const struct {
        int viewType;
        const char* cid;
        const char* name;
        size_t views;
    } cases[] = {
        {kViewBatchCycle, "MVSS", "SYSA", 2},  // the cycle and the job pane
        {kViewBatchCycleHistory, "BTCY", "PAYROLL NIGHTLY", 1},
        {kViewBatchJobHistory, "BATC", "AEXTRACT", 1},
        {kViewBatchJobHistory, "BTCY", "PAYROLL NIGHTLY", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cid) + " " + c.name + " view type " + std::to_string(c.viewType));
        // Opened directly and not through Open(), which would select the filter states itself and
        // hide what the views start with.
        ASSERT_TRUE(CStateStatusView::OpenOn(c.viewType, s_console.Obj(c.cid, c.name)));
        uitest::ProcessEvents();
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        std::vector<CStateStatusView*> views;
        for (CView* v : child->GetActiveView()->GetDocument()->GetViews())
            if (auto* s = dynamic_cast<CStateStatusView*>(v)) views.push_back(s);
        // Makes sure that the loop below really meets the expected panes; with an empty list it
        // would check nothing and pass.
        ASSERT_EQ(views.size(), c.views);
        for (CStateStatusView* v : views) {
            SCOPED_TRACE(v->GetRuntimeClass()->GetName());
            EXPECT_TRUE(isFilter(v->DesiredStateBox())) << v->DesiredStateBox().GetCurSel();
            EXPECT_TRUE(isFilter(v->CurrentStateBox())) << v->CurrentStateBox().GetCurSel();
            // A history lists the chosen period ("Today" at first: nothing in
            // the sample); the job pane the jobs of the cycle chosen above it.
            if (auto* h = dynamic_cast<CBatchHistoryView*>(v)) {
                ASSERT_TRUE(ChoosePeriod(h, "All"));
                h->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
                EXPECT_GT(v->GetListCtrl()->GetItemCount(), 0);
            } else if (!dynamic_cast<CBatchCycleJobView*>(v)) {
                EXPECT_GT(v->GetListCtrl()->GetItemCount(), 0);
            }
        }
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

TEST_F(BatchHistoryViewsTest, TheCycleViewOpensTheChosenCyclesScheduleHistory)
{
    ASSERT_TRUE(CStateStatusView::OpenOn(kViewBatchCycle, s_console.Obj("MVSS", "SYSA")));
    uitest::ProcessEvents();
    CMDIChildWnd* child = s_console.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CBatchCycleView* cycles = nullptr;
    for (CView* v : child->GetActiveView()->GetDocument()->GetViews())
        if (!cycles) cycles = dynamic_cast<CBatchCycleView*>(v);
    ASSERT_NE(cycles, nullptr);
    SelectFilterState(cycles->DesiredStateBox());
    SelectFilterState(cycles->CurrentStateBox());
    cycles->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    // The row is found by its schedule text, and the name check at the end shows that it was the
    // cycle PAYROLL NIGHTLY.
    int nightly = -1;
    for (int r = 0; r < cycles->GetListCtrl()->GetItemCount(); ++r)
        if (cycles->GetListCtrl()->DisplayText(r, 2) == "Mon-Fri 22:00") nightly = r;
    ASSERT_GE(nightly, 0);
    // Marking the row does not stand for a click, so OnListClick is called as well. The choice has
    // to be made before the command is sent, since the command opens the history of the chosen
    // cycle.
    cycles->GetListCtrl()->SetItemState(nightly, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    cycles->OnListClick(nightly);
    uitest::ProcessEvents();
    cycles->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_SCHEDULE_HISTORY, 0), 0);
    uitest::ProcessEvents();
    // The history opens in a window of its own, which is the active one by now, so the view is
    // looked up again from the frame.
    auto* history = dynamic_cast<CBatchCycleHistView*>(s_console.frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(history, nullptr);
    ASSERT_NE(history->GetViewObject(), nullptr);
    EXPECT_EQ(history->GetViewObject()->name(), "PAYROLL NIGHTLY");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(BatchHistoryViewsTest, PictureOfTheJobHistoryOfACycle)
{
    auto* view = Open<CBatchCycleJobHistView>(kViewBatchJobHistory, "BTCY", "PAYROLL NIGHTLY");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChoosePeriod(view, "All"));
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_GT(view->GetListCtrl()->GetItemCount(), 4);
    s_console.frame->MDIGetActive()->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    // The window is maximized and its events are handled first, so that the picture shows the
    // final layout. The test checks that the file exists and does not compare the image.
    const QString path = uitest::SaveScreenshot(s_console.frame->GetWidget(), "batch-job-history-view");
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
