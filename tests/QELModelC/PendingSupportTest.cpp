// The pieces that pending operations rest on: the exception that names the
// object, and giving back a re-entrant lock for a wait.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "QELMutexRelease.h"
#include "QELPendingOpException.h"

namespace {

// The try has to come from another thread, because a recursive mutex lets its owner lock it again
// and would hide a hold. The join makes the result final before it is read.
bool otherThreadCanLock(std::recursive_mutex& m)
{
    std::atomic<bool> took{false};
    std::thread([&] {
        took = m.try_lock();
        if (took)
            m.unlock();
    }).join();
    return took;
}

TEST(QELMutexReleaseTest, GivesBackEveryHoldOfThisThreadAndTakesThemAgain)
{
    // 0 covers a release with nothing to give back, 3 a nested hold that must be given back and
    // retaken in full.
    for (unsigned holds : {0u, 1u, 3u}) {
        SCOPED_TRACE(holds);
        std::recursive_mutex m;
        for (unsigned i = 0; i < holds; ++i)
            m.lock();
        EXPECT_EQ(QELMutexRelease::holdsOfThisThread(m), holds);
        {
            QELMutexRelease released(m);
            EXPECT_EQ(released.released(), holds);
            EXPECT_EQ(QELMutexRelease::holdsOfThisThread(m), 0u);
            EXPECT_TRUE(otherThreadCanLock(m));
        }
        // The destructor has run here, so the count must be back at its old value: with 3 holds, 3
        // again and closed to others.
        EXPECT_EQ(QELMutexRelease::holdsOfThisThread(m), holds);
        EXPECT_EQ(otherThreadCanLock(m), holds == 0);
        for (unsigned i = 0; i < holds; ++i)
            m.unlock();
    }
}

TEST(QELMutexReleaseTest, AMutexHeldByAnotherThreadIsNotTouched)
{
    std::recursive_mutex m;
    // 1 means the owner holds the mutex, 2 tells it to let go.
    std::atomic<int> stage{0};
    std::thread owner([&] {
        m.lock();
        stage = 1;
        while (stage != 2)
            std::this_thread::yield();
        m.unlock();
    });
    while (stage != 1)
        std::this_thread::yield();
    EXPECT_EQ(QELMutexRelease::holdsOfThisThread(m), 0u);
    {
        QELMutexRelease released(m);
        EXPECT_EQ(released.released(), 0u);
    }
    // Must come before the join, or the owner would spin forever.
    stage = 2;
    owner.join();
}

TEST(QELPendingOpExceptionTest, NamesTheObjectAndCopiesWhole)
{
    const ObjID id(0x2a, 3);
    try {
        throw QELPendingOpException("f.cpp", 7, "QELClientApp", "findDescendents", id);
    } catch (const QELException& e) {
        // The number is printed as six hex digits and the type as four: 0x2a and 3 give
        // 00002a0003.
        EXPECT_EQ(e.lastText(), "Pending operation on object 00002a0003");
        const auto* pending = dynamic_cast<const QELPendingOpException*>(&e);
        ASSERT_NE(pending, nullptr);
        QELPendingOpException copy(*pending);
        EXPECT_EQ(copy.objID(), id);
        EXPECT_EQ(copy.messages().front().className, "QELClientApp");
    }
}

} // namespace
