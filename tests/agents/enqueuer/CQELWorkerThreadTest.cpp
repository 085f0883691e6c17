/*
 * Checks the life of a CQELWorkerThread: starting a routine with a value, stopping it through its
 * stop event, and reading its exit code. Waiter serves as the routine and records how far it got.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CQELWorkerThread.h"

namespace {
// Runs until its stop event comes and answers the value it was given.
struct Waiter {
    DWORD Run(uintptr_t value, int stopEvent)
    {
        started = true;
        stopped = CQELWorkerThread::WaitForStop(stopEvent, CQELWorkerThread::kInfinite);
        return DWORD(value);
    }
    // Atomic because the worker thread writes these while the test thread may read them.
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
};
}

TEST(CQELWorkerThread, StopSignalsTheEventAndWaitsForTheEnd)
{
    Waiter waiter;
    CQELWorkerThread worker(u"QELEnqueueVykMsg", u"enqueue", 0);
    EXPECT_FALSE(worker.Started());
    ASSERT_EQ(worker.Start(&waiter, &Waiter::Run, 42), S_OK);
    EXPECT_TRUE(worker.Started());
    EXPECT_EQ(worker.Start(&waiter, &Waiter::Run, 43), E_UNEXPECTED);  // one thread per object
    // A finite time is refused and the thread keeps running; the next Stop() still finds it.
    EXPECT_EQ(worker.Stop(1000), E_INVALIDARG);
    EXPECT_EQ(worker.Stop(CQELWorkerThread::kInfinite), S_OK);
    EXPECT_TRUE(waiter.started);
    EXPECT_TRUE(waiter.stopped);
    EXPECT_EQ(worker.ExitCode(), 42u);
    EXPECT_FALSE(worker.Started());
    EXPECT_EQ(worker.Stop(CQELWorkerThread::kInfinite), S_OK);  // again: nothing to wait for
}

TEST(CQELWorkerThread, DestructionStopsARunningThread)
{
    Waiter waiter;
    {
        // The inner scope runs the destructor before the result is read, while the waiter outlives
        // the thread using it.
        CQELWorkerThread worker(u"QELEnqueueVykMsg", u"enqueue", 0);
        ASSERT_EQ(worker.Start(&waiter, &Waiter::Run, 0), S_OK);
    }
    EXPECT_TRUE(waiter.stopped);
}

TEST(CQELWorkerThread, WaitForStopAnswersFalseWhenTheTimeRunsOut)
{
    CQELWorkerThread worker(u"QELEnqueueVykMsg", u"enqueue", 0);
    std::atomic<int> seen{-1};
    ASSERT_EQ(worker.StartRoutine(
                  [&](uintptr_t, int stopEvent) {
                      seen = CQELWorkerThread::IsSignalled(stopEvent) || CQELWorkerThread::WaitForStop(stopEvent, 1);
                      return DWORD(0);
                  },
                  0),
              S_OK);
    // The routine must have written its answer before this function returns, since it refers to a
    // local variable.
    while (seen < 0)
        std::this_thread::yield();
    EXPECT_EQ(seen, 0);
}
