// The attribute pages of batch cycles, cycle sets and jobs against the
// stand-in request server (in this process): their own values shown, written
// only when changed, and values out of range refused before anything goes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "CPgBatchCycle.h"
#include "CPgBatchCycleSet.h"
#include "CPgBatchJob.h"
#include "BatchPageFixture.h"

namespace {

constexpr int16_t kBCYS = 40, kBTCY = 41, kBATC = 42;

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

}  // namespace
