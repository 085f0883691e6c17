// The model lock: re-entrant on one thread, exclusive across threads, and
// both mutexes free after the outermost scope.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "../../fixtures/DeadlockWatchdog.h"
#include "FacadeFixture.h"
#include "QELClientAppLock.h"
#include "QELLOBAppLock.h"

class ModelLockTest : public FacadeFixture {};

TEST_F(ModelLockTest, NestsThreeDeepAndBlocksOthersUntilTheOutermostEnds)
{
    std::atomic<bool> gained{false};
    std::promise<void> started;
    std::thread other;
    {
        QELLOBAppLock outer;
        {
            QELLOBAppLock middle;
            {
                QELLOBAppLock inner("inner");
                EXPECT_EQ(inner.message(), "inner");
                other = std::thread([&] {
                    started.set_value();
                    QELLOBAppLock lock;
                    gained = true;
                });
                started.get_future().wait();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_FALSE(gained);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(gained);
    }
    other.join();
    EXPECT_TRUE(gained);
    // Both mutexes are free for another thread.
    std::thread([&] {
        EXPECT_TRUE(app->mutex().try_lock());
        EXPECT_TRUE(client().mutex().try_lock());
        client().mutex().unlock();
        app->mutex().unlock();
    }).join();
}

TEST_F(ModelLockTest, HolderOfTheClientLockAloneDoesNotDeadlockAModelLocker)
{
    // One thread holds the client lock and then asks for the model lock,
    // another takes the model lock: both finish, every round.
    DeadlockWatchdog dog(std::chrono::seconds(60), "a client-lock holder asking for the model lock");
    int holderGotIt = 0;
    std::atomic<int> otherGotIt{0};
    for (int round = 0; round < 50; ++round) {
        std::thread a([&] {
            QELClientAppLock c(client());
            QELLOBAppLock m;
            ++holderGotIt;
        });
        std::thread b([&] {
            QELLOBAppLock m;
            ++otherGotIt;
        });
        a.join();
        b.join();
    }
    EXPECT_EQ(holderGotIt, 50);
    EXPECT_EQ(otherGotIt.load(), 50);
}
