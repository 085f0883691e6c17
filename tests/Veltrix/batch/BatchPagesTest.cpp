// The attribute pages of batch cycles, cycle sets and jobs against the
// stand-in request server (in this process): their own values shown, written
// only when changed, and values out of range refused before anything goes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>

#include "CPgBatchCycle.h"
#include "CPgBatchCycleSet.h"
#include "CPgBatchCycleJob.h"
#include "CPgBatchCycleStatistics.h"
#include "CPgBatchJob.h"
#include "BatchPageFixture.h"
#include "DateTimePickerWidget.h"

namespace {

constexpr int16_t kBCYS = 40, kBTCY = 41, kBATC = 42, kBCJ = 43;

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
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_DEVIATION), "N/A");
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_INIT_EST_COMPLETE), "");  // the cycle has none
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
    Type(page, CPgBatchCycleStatistics::IDC_CURR_EST_DURATION, "99999");
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(page.GetDlgItemText(CPgBatchCycleStatistics::IDC_COMPLETE_TEXT), "Estimated Complete: 0.00%");
    EXPECT_FALSE(page.SavePage());
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(Stored(cycle, "CurrEstDuration"), 90);
}

TEST_F(BatchPagesTest, ACycleJobWritesItsNameAndDesiredStateOnlyWhenChanged)
{
    const StoreObjId job{1, kBCJ};
    CPgBatchCycleJob page;
    auto sheet = batchtest::Open(page, batchtest::Obj(s_console, kBCJ, 1));
    const QELString name = page.GetDlgItemText(CPgBatchCycleJob::IDC_NAME);
    EXPECT_FALSE(name.empty());
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(s_console.store->lastEventNo(), before);  // nothing changed, nothing written

    auto* states = page.GetDlgItemAs<QComboBox>(CPgBatchCycleJob::IDC_DESIRED_STATE);
    ASSERT_TRUE(states);
    ASSERT_GT(states->count(), 1);
    states->setCurrentIndex(states->currentIndex() == 1 ? 0 : 1);
    const int64_t desired = Stored(job, "desiredstate");
    Type(page, CPgBatchCycleJob::IDC_NAME, "PAYJOB01X");
    EXPECT_TRUE(page.SavePage());
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_NE(Stored(job, "desiredstate"), desired);
    EXPECT_NE(Stored(job, "desiredstate"), 0);
}

}  // namespace

namespace {

QELSystemTime At(int h, int m, int s) { return QELSystemTime(2026, 1, 6, h, m, s); }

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
