// The scheduled checks views against the stand-in request server in this
// process: the parameters of their search, the rule sentences, the due-soon
// highlight with a clock the test drives, the pattern in the workspace, and
// a picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <optional>

#include "CMDIChildWnd.h"
#include "CSchedChecksListCtrl.h"
#include "CSchedRuleChecksListCtrl.h"
#include "CScheduledChecksView.h"
#include "CScheduledRuleChecksView.h"
#include "DateTimePickerWidget.h"
#include "HistoryBoundField.h"
#include "IStorage.h"
#include "QELRegKey.h"
#include "QELAttributeContainer.h"
#include "QELVField.h"
#include "ResourceIds.h"
#include "ViewType.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::Held;
using Parameters = CScheduledCheckListView::Parameters;

// Opens the scheduled checks and scheduled rule checks views in the console's frame and follows a
// choice from the boxes and fields through BuildParameters to the search and the rows that come
// back. Further tests call the list controls directly for the rule sentences, the due highlight
// and the drawn colours. The console, its sample objects and the registered document templates are
// shared by the suite. What a test leaves behind is cleared around it: SetUp removes the settings
// kept for the views, and TearDown resets the clock and closes the documents.
class ScheduledChecksViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        // Follows Start, which provides the app, and is done once for the suite rather than before
        // each test.
        s_console.app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override
    {
        // The registry outlives both a test and a run, so the keys of both views go before each
        // test and no view meets what an earlier one kept.
        QELRegKey workstation(HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation", 1);
        for (const char* key : {"ScheduledChecksViews", "ScheduledRuleChecksViews"}) workstation.DeleteKey(key);
    }
    void TearDown() override
    {
        // The clock is set through a static method, so one set by a test would go on driving the
        // lists of the next.
        CSchedChecksListCtrl::SetClock(nullptr);
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    // Opens the view by its type on the named object and returns it as the class asked for. The
    // result is nullptr when there is no app, the view cannot be opened, no child window is active
    // or the active view is of another class, which the dynamic_cast finds out. Callers therefore
    // assert on the result before they use it.
    template <class View>
    static View* Open(int viewType, const char* cid, const char* name)
    {
        CVeltrixApp* app = CVeltrixApp::Instance();
        if (!app || !app->OpenViewOfObject(viewType, s_console.Obj(cid, name))) return nullptr;
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        if (!child) return nullptr;
        // A fixed size keeps the layout from depending on where and how large the frame would
        // place the new window.
        child->MoveWindow(10, 10, 1100, 700);
        uitest::ProcessEvents();
        return dynamic_cast<View*>(child->GetActiveView());
    }

    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole ScheduledChecksViewsTest::s_console;

TEST_F(ScheduledChecksViewsTest, TheSearchSendsOnlyWhatIsChosenInTheServersForm)
{
    auto* view = Open<CScheduledChecksView>(kViewScheduledChecks, "MVSS", "SYSA");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->BoxCount(), 5u);
    // Every box on its first entry, no pattern, no range: nothing at all.
    EXPECT_TRUE(view->BuildParameters().empty());
    // With no parameters sent, all 4 checks of SYSA are listed. Later tests use the same count as
    // the sign of an unrestricted list.
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 4);

    // The first argument is the box, the second the code to choose. Box 0 with code 2 becomes
    // thresholdTypeExpr "=2", and box 4 with code 1 becomes objTypeExpr "=1".
    ASSERT_TRUE(view->SelectCode(0, 2));  // completion
    ASSERT_TRUE(view->SelectCode(4, 1));  // batch cycles
    view->m_strPattern = "PAY%";
    HistoryBoundField::Show(view->DatePicker(false), QELSystemTime(2026, 2, 1));
    // Only the time of this value counts. The bound takes its day from the date picker and
    // 00:04:30 from here, which gives "2026-02-01 00:04:30" and nothing of the year 2000.
    HistoryBoundField::Show(view->TimePicker(false), QELSystemTime(2000, 1, 1, 0, 4, 30));
    // The parameters are compared in their order as well: the pattern, then the boxes, then the
    // time bound.
    EXPECT_EQ(view->BuildParameters(), (Parameters{{"namePattern", "PAY%"},
                                                   {"thresholdTypeExpr", "=2"},
                                                   {"objTypeExpr", "=1"},
                                                   {"minTime", "2026-02-01 00:04:30"}}));
    // A cleared date sends no bound, whatever the time beside it says.
    view->DatePicker(false)->SetNone();
    // The pattern and the two box codes are left, which makes 3.
    EXPECT_EQ(view->BuildParameters().size(), 3u);
    EXPECT_TRUE(prompts.boxes.empty());
}

// A bound typed key by key into its date or its time, the field entered by
// Tab or by a click, is the bound the refresh sends; an entry no calendar
// or clock holds is refused with a beep and kept, and the refresh sends
// nothing (never the bound the field held before).
TEST_F(ScheduledChecksViewsTest, ATypedBoundIsSentAsTypedAndARefusedOneIsNotSent)
{
    using uitest::Entered;
    // The cases type their dates day first, so the locale is set before the view is opened. Reset
    // puts the C locale back on every way out of the test, a failed ASSERT among them.
    QLocale::setDefault(QLocale("en_GB"));  // dd/MM/yyyy and HH:mm:ss
    struct Reset {
        ~Reset() { QLocale::setDefault(QLocale::c()); }
    } reset;
    auto* view = Open<CScheduledChecksView>(kViewScheduledChecks, "MVSS", "SYSA");
    ASSERT_NE(view, nullptr);
    // Before the typing the two pickers hold 2099-01-01 and 00:15:00, and a case replaces one of
    // them. A typed time of 01:30:00 is therefore sent as "2099-01-01 01:30:00", and a typed
    // 15/04/2026 as "2026-04-15 00:15:00". Two cases leave out the separators.
    struct Case {
        bool time;  // the time field, else the date
        Entered entered;
        const char* keys;
        const char* sent;  // null: refused
    } cases[] = {
        {true, Entered::ByTab, "01:30:00", "2099-01-01 01:30:00"},
        {true, Entered::ByClick, "01:30:00", "2099-01-01 01:30:00"},
        {true, Entered::ByClick, "074500", "2099-01-01 07:45:00"},
        {false, Entered::ByTab, "15/04/2026", "2026-04-15 00:15:00"},
        {false, Entered::ByClick, "15042026", "2026-04-15 00:15:00"},
        {true, Entered::ByTab, "24:00:00", nullptr},
        {true, Entered::ByClick, "07:60", nullptr},
        {false, Entered::ByTab, "31/02/2026", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time ? "time, " : "date, ") + (c.entered == Entered::ByTab ? "Tab " : "click ") +
                     c.keys);
        // Every check listed; the bound then lies after every evaluation.
        view->DatePicker(false)->SetNone();
        // Sends the same command as the refresh button. With the date cleared no bound goes out,
        // so each case starts from the full list whatever the case before it sent.
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 4);
        ASSERT_TRUE(HistoryBoundField::Show(view->DatePicker(false), QELSystemTime(2099, 1, 1)));
        ASSERT_TRUE(HistoryBoundField::Show(view->TimePicker(false), QELSystemTime(2000, 1, 1, 0, 15, 0)));
        DateTimePickerWidget* field = c.time ? view->TimePicker(false) : view->DatePicker(false);
        // Cleared after the fields are set and just before the typing, so a beep recorded later
        // belongs to this entry or to its refresh.
        prompts.beeps.clear();
        ASSERT_TRUE(uitest::TypeInto(field->Edit(), c.entered, c.keys));
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        uitest::ProcessEvents();
        if (c.sent) {
            // Date and time make one parameter between them, so a single entry is due although two
            // fields hold a value.
            const Parameters sent = view->BuildParameters();
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], (Parameters::value_type{"minTime", c.sent}));
            EXPECT_TRUE(prompts.beeps.empty());
        } else {
            EXPECT_FALSE(prompts.beeps.empty());
            EXPECT_EQ(field->Edit()->text(), c.keys) << "the entry stays to be corrected";
            EXPECT_FALSE(field->Edit()->IsValid());
            // A search with the bound of 2099 would have emptied the list, so 4 rows left standing
            // show that no search went out.
            EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 4) << "the bound held before was sent";
        }
        // Leaves no refused entry in the field, since the next case sets and reads the same
        // pickers of the same view.
        field->Edit()->Reset();
    }
    EXPECT_TRUE(prompts.boxes.empty()) << (prompts.boxes.empty() ? QELString() : prompts.boxes.front().text);
}

// Both views are offered on every object that holds child events, a CICS
// region among them, chosen itself or through its entry in a line of
// business: each opens with nothing to list and no refusal.
TEST_F(ScheduledChecksViewsTest, ARegionsViewsOpenOnItWithoutARefusal)
{
    for (const char* cid : {"CICS", "LOB"}) {
        SCOPED_TRACE(cid);
        auto* checks = Open<CScheduledChecksView>(kViewScheduledChecks, cid, "CICSPA1");
        ASSERT_NE(checks, nullptr);
        EXPECT_EQ(checks->GetListCtrl()->GetItemCount(), 0);
        auto* rules = Open<CScheduledRuleChecksView>(kViewScheduledRuleChecks, cid, "CICSPA1");
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->GetListCtrl()->GetItemCount(), 0);
        // Closed within the loop, so the views of the second class are opened anew and not found
        // still standing from the first.
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    EXPECT_TRUE(prompts.boxes.empty()) << (prompts.boxes.empty() ? QELString() : prompts.boxes.front().text);
}

TEST_F(ScheduledChecksViewsTest, EachCheckReadsAsARuleSentence)
{
    // Comparison 1 reads "has" and 2 "has not"; type 1 reads "started" and 2 "completed". Alert
    // states 1, 2 and 3 are Green, Yellow and Red, and priorities 1 and 3 are Low and High. In the
    // third case a fail alert of 3 with priority 0 still gives "nothing", so a state without a
    // priority makes no exception. The last case shows unknown codes: 7 reads "has not" and 9
    // "completed". The double spaces belong to the expected text.
    const struct {
        long comparison, type, failAlert, failPriority, passAlert, passPriority;
        const char* sentence;
    } cases[] = {
        {1, 2, 3, 3, 0, 0, "IF JOB has  completed THEN generate Red/High exception ELSE do nothing."},
        {2, 1, 2, 1, 1, 1,
         "IF JOB has not  started THEN generate Yellow/Low exception ELSE clear all Green/Low and lower exceptions."},
        {1, 1, 3, 0, 3, 3, "IF JOB has  started THEN nothing ELSE clear all Red/High and lower exceptions."},
        {7, 9, 0, 0, 0, 0, "IF JOB has not  completed THEN nothing ELSE do nothing."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSchedChecksListCtrl::BuildRuleSentence("JOB", c.comparison, c.type, c.failAlert, c.failPriority,
                                                          c.passAlert, c.passPriority),
                  c.sentence);

    auto* view = Open<CScheduledChecksView>(kViewScheduledChecks, "BTCY", "PAYROLL NIGHTLY");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
    // The same sentence built from a row of the server: the check's own name takes the place of
    // JOB, and here the pass side has an action too.
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, CSchedChecksListCtrl::kDescription),
              "IF PAYROLL NIGHTLY START has  started THEN generate Red/High exception ELSE clear all Red/High and "
              "lower exceptions.");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, CSchedChecksListCtrl::kThresholdType), "Start");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, CSchedChecksListCtrl::kLastStatus), "Passed");
}

TEST_F(ScheduledChecksViewsTest, ACheckIsHighlightedWithinSevenAndAHalfMinutesEitherWay)
{
    const QELSystemTime next(2026, 3, 1, 0, 3, 0);  // just after a month end
    // The limit is 450 seconds, 7.5 minutes, and belongs to the due range on both sides, while 451
    // is outside it. A negative number means that the evaluation has already passed.
    const struct {
        int seconds;  // from "now" to the next evaluation
        bool due;
    } cases[] = {{449, true}, {450, true}, {451, false}, {-449, true}, {-450, true}, {-451, false}, {0, true},
                 {7 * 60, true}, {8 * 60, false}, {-8 * 60, false}};
    for (const auto& c : cases) {
        const QDateTime base(QDate(2026, 3, 1), QTime(0, 3, 0), Qt::UTC);
        // Counts back from the evaluation, so 449 gives 23:55:31 on 28 February. The difference
        // must therefore be taken over whole dates and not over the time of day. UTC keeps clock
        // changes out of the sum.
        const QDateTime now = base.addSecs(-c.seconds);
        const QELSystemTime n(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                              now.time().minute(), now.time().second());
        EXPECT_EQ(CSchedChecksListCtrl::IsDueSoon(next, n), c.due) << c.seconds;
    }

    // In the list, with the clock the test drives: "PAYROLL NIGHTLY START" runs 4 minutes before the call.
    auto* view = Open<CScheduledChecksView>(kViewScheduledChecks, "BTCY", "PAYROLL NIGHTLY");
    ASSERT_NE(view, nullptr);
    CSchedChecksListCtrl& list = view->CheckList();
    ASSERT_EQ(list.GetItemCount(), 1);
    // The due time is read from the row itself, because the sample sets it relative to the present
    // and no fixed time could be written here.
    const QELVField* f = list.AttributeContainer(0)->findAttribute(s_console.app->GetModel()->stringToId("NextEvalTime"));
    ASSERT_NE(f, nullptr);
    const QELSystemTime due = f->asQELSystemTime();
    const QDateTime at(QDate(due.year(), due.month(), due.day()), QTime(due.hour(), due.minute(), due.second()), Qt::UTC);
    // Only the side after the evaluation is driven here: 450 seconds past it the row is still
    // grey, one second later it is not.
    for (auto [offset, grey] : {std::pair{450, true}, std::pair{451, false}}) {
        const QDateTime now = at.addSecs(offset);
        // The clock copies now, so it stays usable after the variable of this round is gone.
        CSchedChecksListCtrl::SetClock([now] {
            return QELSystemTime(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                                 now.time().minute(), now.time().second());
        });
        QImage image(200, 18, QImage::Format_RGB32);
        QPainter p(&image);
        // Starts as black on white. OnItemPrePaint changes the style in place, so its background
        // tells afterwards whether the row was taken as due.
        CQELMethodListCtrl::RowStyle style{RGB(0, 0, 0), RGB(255, 255, 255)};
        list.OnItemPrePaint(p, QRect(0, 0, 200, 18), 0, false, style);
        EXPECT_EQ(style.background == CSchedChecksListCtrl::kDueBackground, grey) << offset;
    }
}

TEST_F(ScheduledChecksViewsTest, ThePatternIsKeptWithItsZeroAndAMissingStreamChangesNothing)
{
    auto* view = Open<CScheduledChecksView>(kViewScheduledChecks, "MVSS", "SYSA");
    ASSERT_NE(view, nullptr);
    viewtest::Workspace ws;
    // The length counts the closing zero: 2 for "A" and 1 for the empty pattern.
    for (const auto& [pattern, length] : {std::pair{"A", 2u}, std::pair{"", 1u}}) {
        view->m_strPattern = pattern;
        view->UpdateData(FALSE);
        ASSERT_TRUE(view->SelectCode(1, 3));
        // Both rounds store under the same name. The shorter pattern of the second must therefore
        // not leave a byte of the first behind, which the exact size below checks.
        Held<IStorage> storage(subStorage(ws.root(), "001", 1));
        ASSERT_TRUE(view->StoreWorkspace(storage.get()));
        uint8_t bytes[16] = {};
        uint32_t got = 0;
        {
            Held<IStream> s(subStream(storage.get(), CScheduledChecksView::kStreamName, 0));
            ASSERT_TRUE(s);
            s->Read(bytes, sizeof bytes, &got);
        }
        // Four bytes come before the text, so "A" takes 4 + 2 = 6 bytes and the empty pattern 4 +
        // 1 = 5. The first byte holds the length and the last one read, at index 3 + length, is
        // the zero.
        ASSERT_EQ(got, 4 + length);
        EXPECT_EQ(bytes[0], length);
        EXPECT_EQ(bytes[3 + length], 0);

        // Pattern and box are both changed after the store, so the values found later can have
        // come only from RestoreWorkspace.
        view->m_strPattern = "other";
        view->SelectCode(1, 1);
        view->UpdateData(FALSE);
        ASSERT_TRUE(view->RestoreWorkspace(storage.get()));
        EXPECT_EQ(view->m_strPattern, pattern);
        // The pattern stands first in the parameters when there is one. With the empty pattern the
        // first entry is the box chosen above, "=3", which shows that the boxes are restored as
        // well.
        EXPECT_EQ(view->BuildParameters().front().second, pattern[0] ? QELString(pattern) : QELString("=3"));
    }
    // A new storage that no view has written to, so the stream is not there. Restoring must report
    // FALSE and leave the pattern alone.
    Held<IStorage> older(subStorage(ws.root(), "002", 1));
    view->m_strPattern = "kept";
    view->UpdateData(FALSE);
    EXPECT_FALSE(view->RestoreWorkspace(older.get()));
    EXPECT_EQ(view->m_strPattern, "kept");
}

TEST_F(ScheduledChecksViewsTest, TheRuleChecksViewSendsItsOwnParameterNames)
{
    auto* view = Open<CScheduledRuleChecksView>(kViewScheduledRuleChecks, "MVSS", "SYSA");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->BoxCount(), 11u);
    EXPECT_TRUE(view->BuildParameters().empty());
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 2);
    // Box 7 of this view is sent as EnabledExpr. The pattern goes out as NotePattern and after the
    // box, while the other view puts its namePattern first.
    ASSERT_TRUE(view->SelectCode(7, 1));  // enabled: yes
    view->m_strPattern = "%payroll%";
    EXPECT_EQ(view->BuildParameters(), (Parameters{{"EnabledExpr", "=1"}, {"NotePattern", "%payroll%"}}));
    // Copies the member into its control, so that the refresh below, sent as a command, finds the
    // same pattern there.
    view->UpdateData(FALSE);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 14), "Nightly payroll must start");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, CSchedRuleChecksListCtrl::kPassAction), "Clear");

    // The yes-or-no marks: set, not set, and the same on a selected row.
    EXPECT_EQ(CSchedRuleChecksListCtrl::MarkImage(1, false), 0);
    // Not set adds 1 and a selected row adds 2, so a mark that is not set on a selected row has
    // image 1 + 2 = 3.
    EXPECT_EQ(CSchedRuleChecksListCtrl::MarkImage(0, false), 1);
    EXPECT_EQ(CSchedRuleChecksListCtrl::MarkImage(1, true), 2);
    EXPECT_EQ(CSchedRuleChecksListCtrl::MarkImage(0, true), 3);
    EXPECT_TRUE(prompts.boxes.empty());
}

// A pass or fail state of 0 (none), an unknown or an absent one is drawn
// without a colour; only the known states are green, yellow and red.
TEST_F(ScheduledChecksViewsTest, ARuleCheckStateOfNoneIsNeverDrawnGreen)
{
    auto* view = Open<CScheduledRuleChecksView>(kViewScheduledRuleChecks, "MVSS", "SYSA");
    ASSERT_NE(view, nullptr);
    auto* list = static_cast<CSchedRuleChecksListCtrl*>(view->GetListCtrl());
    const uint32_t pass = s_console.app->GetModel()->stringToId("PassAlertState");
    struct Case {
        const char* what;
        // No value means that the row lacks the attribute altogether. The "null" case differs from
        // it: there the field is present and has a type but holds nothing.
        std::optional<QELVariant> value;
        QColor colour;  // invalid: no block at all
    } cases[] = {{"green", QELVariant(int32_t(1)), QColor(0, 255, 0)},
                 {"yellow", QELVariant(int32_t(2)), QColor(255, 255, 0)},
                 {"none", QELVariant(int32_t(0)), QColor()},
                 {"unknown", QELVariant(int32_t(7)), QColor()},
                 {"null", QELVariant(QELV_LONG), QColor()},
                 {"absent", std::nullopt, QColor()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QELAttributeContainer row;
        if (c.value) row.insertAttribute(new QELVField(pass, *c.value));
        QImage image(21, 16, QImage::Format_RGB32);
        // Black is neither the background nor an expected colour, so a cell that the drawing left
        // untouched would fail the comparison.
        image.fill(Qt::black);
        QPainter p(&image);
        p.setBackground(QColor(255, 255, 255));
        list->DrawListViewSubItem(p, 0, CSchedRuleChecksListCtrl::kPassAlertState, QRect(0, 0, 21, 16), &row);
        // The painter has to be finished before the image is read.
        p.end();
        // The point lies at half the height near the left edge, where the colour block is
        // expected. Without a block it must show the white background of the painter.
        EXPECT_EQ(image.pixelColor(5, 8), c.colour.isValid() ? c.colour : QColor(255, 255, 255));
    }
}

TEST_F(ScheduledChecksViewsTest, PictureOfTheScheduledChecksOfASystem)
{
    auto* view = Open<CScheduledChecksView>(kViewScheduledChecks, "MVSS", "SYSA");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 4);
    s_console.frame->MDIGetActive()->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    const QString path = uitest::SaveScreenshot(s_console.frame->GetWidget(), "scheduled-checks-view");
    // Checks that the picture was written, not what it shows; it is there to be looked at.
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
