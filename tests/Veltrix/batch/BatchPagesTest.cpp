// The attribute pages of batch cycles, cycle sets and jobs against the
// stand-in request server (in this process): their own values shown, written
// only when changed, and values out of range refused before anything goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include "CPgBatchCycle.h"
#include "CPgBatchCycleSet.h"
#include "CPgBatchCycleJob.h"
#include "CPgBatchCycleStatistics.h"
#include "CPgBatchJob.h"
#include "CSpinButtonCtrl.h"
#include "BatchPageFixture.h"
#include "DateTimePickerWidget.h"
#include "DialogTemplate.h"
#include "QELAuthorization.h"
#include "KeyState.h"
#include "ObjType.h"
#include "SGSDateTimeCtrl.h"
#include "support/LayoutCheck.h"

namespace {

constexpr int16_t kBatchLOB = 12, kMVSS = 20, kBCYS = 40, kBTCY = 41, kBATC = 42, kBCJ = 43;

class BatchPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(s_console.Start(batchtest::SampleUsers())); }
    static void TearDownTestSuite() { s_console.Stop(); }
    static int64_t Stored(StoreObjId id, const char* attr)
    {
        return s_console.store->objAttr(id, s_console.store->stringToId(attr).value_or(0)).value_or(StoreValue{}).i;
    }
    static void Type(CWnd& page, int id, const char* text) { page.GetDlgItemAs<QLineEdit>(id)->setText(text); }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

TEST_F(BatchPagesTest, ACycleWritesItsReorderDetailsOnlyWhenChanged)
{
    const StoreObjId cycle{1, kBTCY};
    CPgBatchCycle page;
    auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBTCY, 1));
    EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(CPgBatchCycle::IDC_REORDER_DELAY)->text().toLongLong(),
              Stored(cycle, "ReorderDelayMinutes"));
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(s_console.store->lastEventNo(), before);  // nothing changed, nothing written

    Type(page, CPgBatchCycle::IDC_REORDER_DELAY, "45");
    page.GetDlgItemAs<QCheckBox>(CPgBatchCycle::IDC_ORDER_SYNCED)->setChecked(Stored(cycle, "OrderSynced") == 0);
    const int64_t synced = Stored(cycle, "OrderSynced") == 0 ? 1 : 0;
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(Stored(cycle, "ReorderDelayMinutes"), 45);
    EXPECT_EQ(Stored(cycle, "OrderSynced"), synced);

    Type(page, CPgBatchCycle::IDC_REORDER_DELAY, "61");  // beyond the hour
    EXPECT_FALSE(page.SavePage());
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(Stored(cycle, "ReorderDelayMinutes"), 45);
}

TEST_F(BatchPagesTest, AJobWritesItsPrioritiesOnlyWhenChangedAndASetWritesNothingOfItsOwn)
{
    const StoreObjId job{1, kBATC};
    CPgBatchJob page;
    auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBATC, 1));
    Type(page, CPgBatchJob::IDC_TERMINATING, "77");
    const int64_t initiating = Stored(job, "InitiatingPriority");
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(Stored(job, "TerminatingPriority"), 77);
    EXPECT_EQ(Stored(job, "InitiatingPriority"), initiating);
    Type(page, CPgBatchJob::IDC_INITIATING, "101");
    EXPECT_FALSE(page.SavePage());
    EXPECT_EQ(Stored(job, "InitiatingPriority"), initiating);

    CPgBatchCycleSet set;
    auto setSheet = batchtest::Open(set, batchtest::Obj(s_console, kBCYS, 1));
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(set.SavePage());
    EXPECT_EQ(s_console.store->lastEventNo(), before);
}

// The up-down controls of the cycle, job and statistics pages wrap at the
// ends of their ranges: past the top they go on from the bottom, and back.
TEST_F(BatchPagesTest, TheSpinsOfTheCycleJobAndStatisticsPagesWrapAtTheEndsOfTheirRanges)
{
    using S = CPgBatchCycleStatistics;
    CPgBatchCycle cyclePage;
    CPgBatchJob jobPage;
    CPgBatchCycleStatistics statsPage;
    auto cycleSheet = batchtest::Open(cyclePage, batchtest::Obj(s_console, kBTCY, 1));
    auto jobSheet = batchtest::Open(jobPage, batchtest::Obj(s_console, kBATC, 1));
    auto statsSheet = batchtest::Open(statsPage, batchtest::Obj(s_console, kBTCY, 1));
    struct Case {
        CWnd* page;
        int edit, spin;
        const char* top;
    };
    const Case cases[] = {
        {&cyclePage, CPgBatchCycle::IDC_REORDER_DELAY, CPgBatchCycle::IDC_REORDER_SPIN, "60"},
        {&jobPage, CPgBatchJob::IDC_INITIATING, CPgBatchJob::IDC_INITIATING_SPIN, "100"},
        {&jobPage, CPgBatchJob::IDC_TERMINATING, CPgBatchJob::IDC_TERMINATING_SPIN, "100"},
        {&statsPage, S::IDC_CURR_EST_DURATION, S::IDC_CURR_EST_DURATION_SPIN, "1440"},
        {&statsPage, S::IDC_EST_DURATION, S::IDC_EST_DURATION_SPIN, "1440"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        auto* spin = dynamic_cast<SpinButtonWidget*>(c.page->GetDlgItem(c.spin));
        ASSERT_NE(spin, nullptr);
        Type(*c.page, c.edit, c.top);
        spin->step(1);
        EXPECT_EQ(c.page->GetDlgItemText(c.edit), "0") << "past the top";
        spin->step(-1);
        EXPECT_EQ(c.page->GetDlgItemText(c.edit), c.top) << "below the bottom";
    }
}

// The sample cycle's start estimate as stored: 8 little-endian 16-bit fields.
QELSystemTime StoredTime(viewtest::InProcessConsole& console, StoreObjId id, const char* attr)
{
    const StoreValue v = console.store->objAttr(id, console.store->stringToId(attr).value_or(0)).value_or(StoreValue{});
    QELSystemTime::Fields f;
    if (v.s.size() >= 16) {
        int16_t* out[] = {&f.year, &f.month, &f.dayOfWeek, &f.day, &f.hour, &f.minute, &f.second, &f.milliseconds};
        for (int i = 0; i < 8; ++i)
            *out[i] = static_cast<int16_t>(uint8_t(v.s[2 * i]) | (uint8_t(v.s[2 * i + 1]) << 8));
    }
    return QELSystemTime(f);
}

TEST_F(BatchPagesTest, StatisticsKeepTheStartDatesAndWriteOnlyWhatChanged)
{
    const StoreObjId cycle{1, kBTCY};
    CPgBatchCycleStatistics page;
    auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBTCY, 1));
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_TOTAL_RUNS), "120");
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_BAD_RUNS), "2");
    // Predicted 12 minutes after the scheduled stop; 45 of 90 minutes run,
    // and the cycle has completed: nothing remains, it is complete.
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_STATE), "Completed");
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_DEVIATION), "+12 minutes");
    EXPECT_NE(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_INIT_EST_COMPLETE), "");
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_RUNNING), "45");
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_REMAINING), "0");
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_COMPLETE_TEXT), "Estimated Complete: 100.00%");
    EXPECT_EQ(page.GetDlgItemAs<QProgressBar>(CPgBatchCycleStatistics::IDC_PROGRESS)->value(), 100);
    // The server's times as they are, with no zone: the cycle started at six.
    const QString date = QLocale().toString(QDate(2026, 1, 5), QLocale::ShortFormat) + " ";
    QString started = QString::fromStdString(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_START));
    ASSERT_TRUE(started.startsWith(date)) << started.toStdString();
    started.remove(0, date.size());
    EXPECT_TRUE(started.contains("6:00:00")) << started.toStdString();
    started.remove(QLocale().amText()).remove(QLocale().pmText());
    EXPECT_FALSE(started.contains(QRegularExpression("[A-Za-z]"))) << "a zone: " << started.toStdString();
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(sheet->GetWidget(), "batch-cycle-statistics-page")).isNull());
    const QELSystemTime start = StoredTime(s_console, cycle, "CurrEstStart");
    ASSERT_EQ(start.year(), 2026);

    // Open, then OK without edits: nothing written, the date still there.
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(s_console.store->lastEventNo(), before);
    EXPECT_EQ(StoredTime(s_console, cycle, "CurrEstStart"), start);

    // A new time of day keeps the estimate's date.
    auto* picker = dynamic_cast<DateTimePickerWidget*>(page.GetDlgItem(CPgBatchCycleStatistics::IDC_CURR_EST_START));
    ASSERT_TRUE(picker);
    QDateTime chosen = picker->Value();
    chosen.setTime(QTime(7, 15, 0));
    picker->SetValue(chosen);
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(StoredTime(s_console, cycle, "CurrEstStart"), QELSystemTime(2026, 1, 6, 7, 15, 0));

    // Typing an estimate beyond the day raises no message while typing; the
    // bar stays in range; OK then refuses it and writes nothing.
    Type(page, CPgBatchCycleStatistics::IDC_CURR_EST_DURATION, "9");
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_COMPLETE_TEXT), "Estimated Complete: 500.00%");
    EXPECT_EQ(page.GetDlgItemAs<QProgressBar>(CPgBatchCycleStatistics::IDC_PROGRESS)->value(), 100);
    Type(page, CPgBatchCycleStatistics::IDC_CURR_EST_DURATION, "99999");
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_FALSE(page.SavePage());
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(Stored(cycle, "CurrEstDuration"), 90);
}

// The statistics' start times typed key by key, the field entered by Tab or
// by a click, are the times the server stores, on the date they had; an
// entry no clock holds is refused with a beep and nothing is written.
TEST_F(BatchPagesTest, TypedStatisticsTimesAreStoredAsTyped)
{
    using uitest::Entered;
    using S = CPgBatchCycleStatistics;
    const StoreObjId cycle{2, kBTCY};
    struct Case {
        int id;
        const char* attr;
        Entered entered;
        const char* keys;
        QTime stored;  // invalid: refused
    };
    const Case cases[] = {
        {S::IDC_CURR_EST_START, "CurrEstStart", Entered::ByTab, "01:30:00", QTime(1, 30)},
        {S::IDC_CURR_EST_START, "CurrEstStart", Entered::ByClick, "07:45:00", QTime(7, 45)},
        {S::IDC_EST_START, "EstStartTime", Entered::ByTab, "07:45:00", QTime(7, 45)},
        {S::IDC_EST_START, "EstStartTime", Entered::ByClick, "013000", QTime(1, 30)},
        {S::IDC_CURR_EST_START, "CurrEstStart", Entered::ByTab, "24:00:00", QTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attr) + " " + c.keys);
        CPgBatchCycleStatistics page;
        auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBTCY, 2));
        auto* picker = dynamic_cast<DateTimePickerWidget*>(page.GetDlgItem(c.id));
        ASSERT_TRUE(picker);
        picker->SetValue(QDateTime(QDate(2026, 1, 31), QTime(0, 15), Qt::UTC));
        ASSERT_TRUE(page.SavePage());
        const QELSystemTime before = StoredTime(s_console, cycle, c.attr);
        ASSERT_EQ(before, QELSystemTime(2026, 1, 31, 0, 15, 0));
        prompts.beeps.clear();
        ASSERT_TRUE(uitest::TypeInto(picker->Edit(), c.entered, c.keys));
        EXPECT_EQ(page.SavePage(), c.stored.isValid());
        if (c.stored.isValid()) {
            EXPECT_EQ(StoredTime(s_console, cycle, c.attr),
                      QELSystemTime(2026, 1, 31, c.stored.hour(), c.stored.minute(), c.stored.second()));
        } else {
            EXPECT_FALSE(prompts.beeps.empty());
            EXPECT_EQ(StoredTime(s_console, cycle, c.attr), before);
            EXPECT_EQ(picker->Edit()->text(), c.keys);
        }
    }
}

// A page narrower than the statistics: one field.
enum : int { IDD_NARROW_PAGE = 9390, IDC_NARROW_FIELD = 9391 };
void BuildNarrowPage(DialogTemplate& t)
{
    t.Caption("Narrow");
    t.BeginColumn();
    t.Edit(IDC_NARROW_FIELD);
    t.End();
}
const DialogTemplate::Registrar s_narrowPage(IDD_NARROW_PAGE, &BuildNarrowPage);

// A cycle's sheet opens wide enough for its statistics before their page is
// made: turning to it first moves no edge of the sheet.
TEST_F(BatchPagesTest, ACycleSheetKeepsItsSizeWhenItsStatisticsAreFirstShown)
{
    CQELPropertyPage narrow(IDD_NARROW_PAGE, 0);
    CPgBatchCycleStatistics statistics;
    batchtest::Sheet sheet(new batchtest::PageSheet(batchtest::Obj(s_console, kBTCY, 1)));
    sheet->AddPage(&narrow);
    sheet->AddPage(&statistics);
    ASSERT_TRUE(sheet->Create(nullptr));
    ASSERT_TRUE(uitest::ProcessUntil([&] { return narrow.IsLoaded(); }));
    uitest::ProcessEvents();
    QWidget* w = sheet->GetWidget();
    const QRect opened = w->geometry();
    ASSERT_TRUE(sheet->SetActivePage(&statistics));
    ASSERT_TRUE(uitest::ProcessUntil([&] { return statistics.IsLoaded(); }));
    for (int i = 0; i < 5; ++i) uitest::ProcessEvents();
    EXPECT_EQ(w->geometry(), opened) << "from " << opened.width() << "x" << opened.height() << " to " << w->width()
                                     << "x" << w->height();
    const auto offences = uitest::CheckLayout(w);
    EXPECT_TRUE(offences.empty()) << uitest::Describe(offences).toStdString();
}

TEST_F(BatchPagesTest, TheStatisticsShowTheirTimesWholeSpinsBesideTheirEditsAndEveryAggregate)
{
    using S = CPgBatchCycleStatistics;
    CPgBatchCycleStatistics page;
    auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBTCY, 1));
    uitest::ProcessEvents();
    // With the cursor at the end, the first character is still in sight: nothing scrolled away.
    for (int id : {S::IDC_START, S::IDC_STOP, S::IDC_CURR_EST_COMPLETE, S::IDC_INIT_EST_COMPLETE}) {
        auto* edit = page.GetDlgItemAs<QLineEdit>(id);
        ASSERT_TRUE(edit && !edit->text().isEmpty()) << id;
        edit->setCursorPosition(int(edit->text().size()));
        EXPECT_EQ(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2)), 0)
            << id << " cuts \"" << edit->text().toStdString() << "\"";
    }
    auto at = [&](int id) {
        QWidget* w = page.GetDlgItem(id);
        return QRect(w->mapTo(page.GetWidget(), QPoint(0, 0)), w->size());
    };
    for (auto [edit, spin] : {std::pair{S::IDC_CURR_EST_DURATION, S::IDC_CURR_EST_DURATION_SPIN},
                              {S::IDC_EST_DURATION, S::IDC_EST_DURATION_SPIN}}) {
        const QRect e = at(edit), b = at(spin);
        EXPECT_GE(b.left(), e.right()) << spin << " is not right of its edit";
        EXPECT_TRUE(b.top() < e.bottom() && b.bottom() > e.top()) << spin << " is not on its edit's row";
    }
    auto* list = page.GetDlgItemAs<QTreeWidget>(S::IDC_AGGREGATES);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The cycle has a median start but no earliest one: that cell stays empty.
    EXPECT_FALSE(list->topLevelItem(0)->text(1).isEmpty());
    EXPECT_EQ(list->topLevelItem(0)->text(2), "");
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c) columns += list->columnWidth(c);
    EXPECT_LE(columns, list->viewport()->width());
    EXPECT_LE(list->visualItemRect(list->topLevelItem(2)).bottom(), list->viewport()->height());
}

TEST_F(BatchPagesTest, ACycleJobWritesItsNameAndDesiredStateOnlyWhenChanged)
{
    const StoreObjId job{1, kBCJ};
    CPgBatchCycleJob page;
    auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBCJ, 1));
    const QELString name = page.GetDlgItemText(CPgBatchCycleJob::IDC_NAME);
    EXPECT_FALSE(name.empty());
    // Freshly loaded, the page has nothing to apply.
    EXPECT_FALSE(page.IsPageModified());
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(s_console.store->lastEventNo(), before);  // nothing changed, nothing written

    auto* states = page.GetDlgItemAs<QComboBox>(CPgBatchCycleJob::IDC_DESIRED_STATE);
    ASSERT_TRUE(states);
    ASSERT_GT(states->count(), 1);
    // The states a cycle job has (not a batch job's), its own desired one chosen.
    for (int i = 0; i < states->count(); ++i)
        EXPECT_FALSE(states->itemText(i).startsWith("BATC_")) << states->itemText(i).toStdString();
    EXPECT_GE(states->findText("Scheduled"), 0);
    EXPECT_EQ(states->currentText(), "Completed");
    states->setCurrentIndex(states->currentIndex() == 1 ? 0 : 1);
    const int64_t desired = Stored(job, "desiredstate");
    Type(page, CPgBatchCycleJob::IDC_NAME, "PAYJOB01X");
    EXPECT_TRUE(page.SavePage());
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(s_console.store->findObj(job)->name, "PAYJOB01X");
    EXPECT_NE(Stored(job, "desiredstate"), desired);
    EXPECT_NE(Stored(job, "desiredstate"), 0);
}

// A save the server refuses says the server's reason; the page keeps the
// edits and nothing is written.
TEST_F(BatchPagesTest, ARefusedSaveOfACycleJobSaysTheServersReasonAndKeepsTheEdits)
{
    struct Relogin {
        ~Relogin()
        {
            s_console.app->GetModel()->logout();
            EXPECT_TRUE(s_console.Login("admin", "admin-pw"));
        }
    } relogin;
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    // A console that offers the change all the same (its rights read before they were taken away).
    s_console.app->GetModel()->authorization()->authorize(2);
    const StoreObjId job{3, kBCJ};
    const std::string name = s_console.store->findObj(job)->name;
    CPgBatchCycleJob page;
    auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBCJ, 3));
    Type(page, CPgBatchCycleJob::IDC_NAME, "REFUSED01");
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_FALSE(sheet->ApplyChanges());
    uitest::ProcessEvents();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("The user \"operator\" does not hold the right \""), QELString::npos)
        << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleJob::IDC_NAME), "REFUSED01");
    EXPECT_TRUE(page.IsPageModified());
    EXPECT_EQ(s_console.store->findObj(job)->name, name);
    EXPECT_EQ(s_console.store->lastEventNo(), before);
}

TEST_F(BatchPagesTest, ACycleJobShowsItsRunTimesLockedAndNeverWritesThem)
{
    const StoreObjId job{1, kBCJ};
    CPgBatchCycleJob page;
    auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBCJ, 1));
    for (auto [id, shown] : {std::pair{CPgBatchCycleJob::IDC_START, QDateTime(QDate(2026, 1, 6), QTime(6, 0, 0))},
                             {CPgBatchCycleJob::IDC_STOP, QDateTime(QDate(2026, 1, 6), QTime(6, 7, 30))}}) {
        auto* field = dynamic_cast<SGSDateTimeCtrl*>(page.GetDlgItem(id));
        ASSERT_TRUE(field) << id;
        EXPECT_EQ(field->GetProperty(SGSDateTimeCtrl::Value).toDateTime(), shown) << id;
        EXPECT_TRUE(field->GetProperty(SGSDateTimeCtrl::Locked).toBool()) << id;
    }
    // A job without times shows empty fields.
    CPgBatchCycleJob other;
    auto otherSheet = batchtest::Open(other, batchtest::Obj(s_console, kBCJ, 7));
    auto* start = dynamic_cast<SGSDateTimeCtrl*>(other.GetDlgItem(CPgBatchCycleJob::IDC_START));
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->GetProperty(SGSDateTimeCtrl::Value).toDateTime().isValid());

    const StoreValue before = s_console.store->objAttr(job, s_console.store->stringToId("starttime").value_or(0)).value();
    Type(page, CPgBatchCycleJob::IDC_NAME, "PAYJOB01Y");
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(s_console.store->objAttr(job, s_console.store->stringToId("starttime").value_or(0)).value().s, before.s);
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(sheet->GetWidget(), "batch-cycle-job-page")).isNull());
}

TEST_F(BatchPagesTest, ACycleJobMadeWithShiftAndCtrlShowsItsIdAndKeepsItsName)
{
    KeyState::SetOverride([](KeyState::Key) { return true; });  // Shift and Ctrl held
    CPgBatchCycleJob page;
    KeyState::SetOverride(nullptr);
    RPQELLOBObj job = batchtest::Obj(s_console, kBCJ, 2);
    auto sheet = batchtest::Open(page, job);
    const QELString caption = "Properties (" + job->objID().asString() + " )";
    EXPECT_EQ(sheet->GetWindowText(), caption);
    EXPECT_TRUE(page.GetDlgItemAs<QLineEdit>(CPgBatchCycleJob::IDC_NAME)->isReadOnly());
    EXPECT_TRUE(sheet->ResetPages());  // a reload adds nothing to the caption
    EXPECT_EQ(sheet->GetWindowText(), caption);

    CPgBatchCycleJob plain;
    auto plainSheet = batchtest::Open(plain, job);
    EXPECT_EQ(plainSheet->GetWindowText(), "Properties");
    EXPECT_FALSE(plain.GetDlgItemAs<QLineEdit>(CPgBatchCycleJob::IDC_NAME)->isReadOnly());
}

// A new job goes under the object its parent stands for; a parent that
// cannot hold jobs is refused, said with the name, and the sheet stays open.
TEST_F(BatchPagesTest, ANewCycleJobIsCreatedOnceUnderTheObjectItsParentStandsFor)
{
    ObjType* bcj = s_console.app->GetModel()->findObjType("BCJ");
    ASSERT_TRUE(bcj);
    const struct {
        int16_t cls;
        int no;
        const char* name;
        std::optional<StoreObjId> under;
    } cases[] = {
        {kBTCY, 2, "NEWJOB01", StoreObjId{2, kBTCY}},
        {kBatchLOB, 11, "NEWJOB02", StoreObjId{1, kBTCY}},  // the entry stands for the daily payroll
        {kMVSS, 1, "NEWJOB03", std::nullopt},          // a system holds no cycle jobs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.boxes.clear();
        CPgBatchCycleJob page;
        auto sheet = batchtest::OpenNew(page, batchtest::Obj(s_console, c.cls, c.no), bcj);
        auto* ok = sheet->GetDlgItemAs<QPushButton>(IDOK);
        ASSERT_TRUE(ok);
        EXPECT_FALSE(ok->isEnabled());  // no name yet
        EXPECT_FALSE(page.GetDlgItemAs<QLineEdit>(CPgBatchCycleJob::IDC_NAME)->isReadOnly());
        EXPECT_FALSE(page.GetDlgItem(CPgBatchCycleJob::IDC_DESIRED_STATE)->isEnabled());
        Type(page, CPgBatchCycleJob::IDC_NAME, "X");
        EXPECT_TRUE(ok->isEnabled());
        Type(page, CPgBatchCycleJob::IDC_NAME, "");
        EXPECT_FALSE(ok->isEnabled());
        Type(page, CPgBatchCycleJob::IDC_NAME, c.name);
        EXPECT_TRUE(ok->isEnabled());

        EXPECT_EQ(sheet->ApplyChanges(), c.under.has_value());
        uitest::ProcessEvents();
        const auto made = s_console.store->findObjByName("BCJ", c.name);
        if (!c.under) {
            EXPECT_FALSE(made);
            ASSERT_EQ(prompts.boxes.size(), 1u);
            // With the server's reason below the name.
            const QELString said = prompts.boxes[0].text;
            const QELString head = QELString("Operation Failed: Cannot create the object <") + c.name + ">.\n\n";
            EXPECT_EQ(said.substr(0, head.size()), head);
            EXPECT_GT(said.size(), head.size()) << said;
            EXPECT_TRUE(sheet->newObjects.empty());
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(s_console.store->parentOf(made->id), c.under);
        ASSERT_EQ(sheet->newObjects.size(), 1u);
        EXPECT_EQ(sheet->newObjects[0].objNum(), uint32_t(made->id.no));
        // Apply again before the sheet turns: nothing more is made.
        EXPECT_TRUE(sheet->ApplyChanges());
        EXPECT_EQ(s_console.store->findObjsLike("BCJ", c.name, 5).size(), 1u);
    }
    // The entry still stands for its cycle alone.
    EXPECT_EQ(s_console.store->findLinks("LOBL", StoreObjId{11, kBatchLOB}, std::nullopt).size(), 1u);
}

}  // namespace

namespace {

QELSystemTime At(int h, int m, int s) { return QELSystemTime(2026, 1, 6, h, m, s); }

// An operator whose console offers the administrator's changes (rights
// taken away on the server since): each batch page reports what was refused
// with the server's reason, once, as an error, writes nothing and keeps the
// operator's edits.
TEST_F(BatchPagesTest, ARefusedChangeShowsTheServersReasonAndThePageKeepsTheEdits)
{
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    s_console.app->GetModel()->authorization()->authorize(2);
    struct Case {
        const char* page;
        std::function<std::unique_ptr<CQELPropertyPage>()> make;
        StoreObjId id;
        int control;  // the edit typed into
        const char* typed;
        const char* attr;  // the attribute that must keep its value
        const char* refused;
    };
    const Case cases[] = {
        {"statistics", [] { return std::make_unique<CPgBatchCycleStatistics>(); }, {1, kBTCY},
         CPgBatchCycleStatistics::IDC_CURR_EST_DURATION, "75", "CurrEstDuration", "the estimates"},
        {"cycle", [] { return std::make_unique<CPgBatchCycle>(); }, {1, kBTCY}, CPgBatchCycle::IDC_REORDER_DELAY, "44",
         "ReorderDelayMinutes", "the reorder details"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::unique_ptr<CQELPropertyPage> page = c.make();
        auto sheet = batchtest::Open(*page, batchtest::Obj(s_console, c.id.cls, c.id.no));
        const int64_t events = s_console.store->lastEventNo();
        Type(*page, c.control, c.typed);
        prompts.boxes.clear();
        EXPECT_FALSE(page->SavePage());
        ASSERT_EQ(prompts.boxes.size(), 1u);
        const QELString& text = prompts.boxes[0].text;
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(text.rfind("Could not change " + std::string(c.refused) + ".\n\n", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with("The user \"operator\" does not hold the right \"object_modify\".") ||
                    text.ends_with("The user \"operator\" does not hold the right \"object_rename\"."))
            << text;
        EXPECT_EQ(s_console.store->lastEventNo(), events) << "nothing written";
        EXPECT_EQ(page->GetDlgItemText(c.control), c.typed) << "the edit stays";
        EXPECT_NE(sheet->GetSafeHwnd(), HWND(0));
    }
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("admin", "admin-pw"));
}

TEST(BatchCycleStatisticsTest, DeviationIsWholeMinutesTowardsZeroWithItsSign)
{
    using S = CPgBatchCycleStatistics;
    const struct {
        QELSystemTime predicted, scheduled;
        const char* text;
    } cases[] = {
        {At(7, 31, 30), At(7, 30, 0), "+1 minutes"},  // +90 s
        {At(7, 29, 1), At(7, 30, 0), "0 minutes"},    // -59 s
        {At(7, 28, 59), At(7, 30, 0), "-1 minutes"},  // -61 s
        {At(7, 30, 0), At(7, 30, 0), "0 minutes"},
        {QELSystemTime(2026, 1, 7, 7, 30, 0), At(7, 30, 0), "+1440 minutes"},
        {QELSystemTime(), At(7, 30, 0), "N/A"},
        {At(7, 30, 0), QELSystemTime(), "N/A"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::DeviationText(c.predicted, c.scheduled), c.text) << c.text;
}

TEST(BatchCycleStatisticsTest, TheCompletedStateIsKnownByItsTypeAloneOrAfterItsClass)
{
    struct Case {
        const char* state;
        const char* cls;
        bool completed;
    };
    const Case cases[] = {
        {"BTCY_COMPLETED", "BTCY", true}, {"COMPLETED", "BTCY", true},     {"completed", "", true},
        {"btcy_Completed", "BTCY", true}, {"BTCY_RUNNING", "BTCY", false}, {"BCJ_COMPLETED", "BTCY", false},
        {"NOT_COMPLETED", "BTCY", false}, {"", "BTCY", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPgBatchCycleStatistics::IsCompletedState(c.state, c.cls), c.completed) << c.state << " of " << c.cls;
}

TEST(BatchCycleStatisticsTest, CompletionAndRemainingTime)
{
    using S = CPgBatchCycleStatistics;
    const struct {
        bool completed;
        unsigned estimated, running;
        float percent;
        int bar;
        unsigned remaining;
    } cases[] = {
        {false, 90, 45, 50.0f, 50, 45},
        {false, 0, 45, 0.0f, 0, 0},        // no estimate
        {false, 90, 225, 250.0f, 100, 0},  // overran: shown as it is, the bar stops at the end
        {true, 90, 30, 100.0f, 100, 0},    // completed early
        {true, 90, 180, 200.0f, 100, 0},
        {false, 3, 1, 100.0f / 3.0f, 33, 2},
    };
    for (const auto& c : cases) {
        const float percent = S::CompletionPercent(c.completed, c.estimated, c.running);
        EXPECT_FLOAT_EQ(percent, c.percent) << c.estimated << " " << c.running;
        EXPECT_EQ(S::ProgressValue(percent), c.bar) << c.estimated << " " << c.running;
        EXPECT_EQ(S::RemainingMinutes(c.completed, c.estimated, c.running), c.remaining);
    }
}

}  // namespace
