/*
 * Drives window timers from a manual clock, so a test decides when time passes and can compare
 * exact firing times. TimerWindow records the clock reading and id of an OnTimer call, then runs
 * an optional hook. The fixture switches the manual clock on before a test and off after it; the
 * last test returns to the real clock and lets the event loop deliver.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "CWnd.h"
#include "TimerService.h"
#include "support/UiTestSupport.h"

namespace {

struct TimerWindow : CWnd {
    TimerWindow() { Attach(new QWidget, true); }
    std::vector<std::pair<std::int64_t, UINT>> fired;   // (clock, id)
    std::function<void(UINT)> onTimer;
    void OnTimer(UINT id) override {
        fired.emplace_back(TimerService::Now(), id);
        if (onTimer) onTimer(id);
    }
};

class TimerServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override { TimerService::UseManualClock(true); }
    void TearDown() override { TimerService::UseManualClock(false); }
};

using Fired = std::vector<std::pair<std::int64_t, UINT>>;

TEST_F(TimerServiceTest, DueTimersFireInTimeOrderUnderTheTestClock) {
    TimerWindow w;
    const std::int64_t t0 = TimerService::Now();
    EXPECT_EQ(w.SetTimer(1, 100), 1u);
    EXPECT_EQ(w.SetTimer(2, 250), 2u);
    TimerService::Advance(99);
    EXPECT_TRUE(w.fired.empty());
    // 99 + 401 = 500 after t0, so period 100 is due five times and period 250 twice. One large
    // step must still show the handler each due time as Now(), and timer 1 comes before timer 2
    // when both are due at t0 + 500.
    TimerService::Advance(401);
    Fired expected = {{t0 + 100, 1}, {t0 + 200, 1}, {t0 + 250, 2}, {t0 + 300, 1},
                      {t0 + 400, 1}, {t0 + 500, 1}, {t0 + 500, 2}};
    EXPECT_EQ(w.fired, expected);
    EXPECT_EQ(TimerService::Now(), t0 + 500);
}

TEST_F(TimerServiceTest, KillRestartAndDestroyedWindows) {
    TimerWindow w;
    const std::int64_t t0 = TimerService::Now();
    w.SetTimer(7, 100);
    TimerService::Advance(50);
    w.SetTimer(7, 100);  // the same id starts again
    // 50 + 60 = 110 is past the first due time, but the restart at 50 moved it to 150.
    TimerService::Advance(60);
    EXPECT_TRUE(w.fired.empty());
    TimerService::Advance(40);
    EXPECT_EQ(w.fired, (Fired{{t0 + 150, 7}}));
    EXPECT_TRUE(w.KillTimer(7));
    EXPECT_FALSE(w.KillTimer(7));
    TimerService::Advance(1000);
    EXPECT_EQ(w.fired.size(), 1u);

    // A timer handler that kills its own timer fires once.
    w.fired.clear();
    w.onTimer = [&](UINT id) { w.KillTimer(id); };
    w.SetTimer(3, 10);
    TimerService::Advance(100);
    EXPECT_EQ(w.fired.size(), 1u);

    // The timers of a destroyed window are gone with it.
    auto gone = std::make_unique<TimerWindow>();
    // Kept because the window cannot be asked for its handle once it is destroyed.
    HWND h = gone->GetSafeHwnd();
    gone->SetTimer(1, 10);
    EXPECT_EQ(TimerService::ActiveTimers(h), 1);
    gone.reset();
    EXPECT_EQ(TimerService::ActiveTimers(h), 0);
    TimerService::Advance(100);
    EXPECT_EQ(TimerService::SetTimer(h, 1, 10), 0u);
    EXPECT_EQ(w.SetTimer(0, 10), 0u);
}

TEST_F(TimerServiceTest, RealClockDeliversToo) {
    TimerService::UseManualClock(false);
    TimerWindow w;
    w.SetTimer(5, 10);
    EXPECT_TRUE(uitest::ProcessUntil([&] { return !w.fired.empty(); }));
    w.KillTimer(5);
    EXPECT_EQ(w.fired.front().second, 5u);
}

}  // namespace
