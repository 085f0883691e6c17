// Purging while painting: the GUI thread paints screens of rows under the
// model lock, using each row's object through a plain pointer as the list's
// painting does, while the purge thread drops objects every millisecond.
// No object may be released while a painter could still use it, nor without
// the model lock. Built with -fsanitize=thread in the tsan preset.
#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <thread>

#include "CountedTestRef.h"
#include "VirtualRowObjects.h"

namespace {

using Rows = VirtualRowObjects<CountedTestRef>;

std::recursive_mutex g_modelLock;

struct ModelLock {
    ModelLock() : lock(g_modelLock) { was = std::exchange(CountedTestObj::holdsModelLock, true); }
    ~ModelLock() { CountedTestObj::holdsModelLock = was; }
    std::lock_guard<std::recursive_mutex> lock;
    bool was;
};

TEST(VirtualRowObjectsStress, PurgingWhilePainting)
{
    CountedTestObj::releaseMustHoldModelLock = true;
    CountedTestObj::releasedWithoutLock = 0;
    {
        // MaxEntries below one screen, no age limit: every pass drops rows.
        auto cache = std::make_unique<Rows::Cache>(nullptr, 64, 5, 30, 0, 1);
        Rows rows(std::move(cache), [](std::vector<CountedTestRef>& refs) {
            ModelLock lock;
            refs.clear();
        });

        std::mt19937 random(13);
        const int kRows = 100000, kScreen = 40;
        long painted = 0, dead = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            const int top = static_cast<int>(random() % (kRows - kScreen));
            ModelLock lock;
            for (int row = top; row < top + kScreen; ++row) {
                CountedTestObj* obj;
                {
                    CountedTestRef r = rows.find(row);
                    if (!r) {
                        r = CountedTestRef::make(row);
                        rows.add(row, r);
                    } else {
                        rows.touch(r);
                    }
                    obj = r.get();
                }
                // The plain pointer, as the painting uses it.
                if (obj->alive.load() != 0x5a5a || obj->id != row) ++dead;
                ++painted;
            }
            if (frame % 100 == 0) std::this_thread::yield();
        }
        EXPECT_EQ(dead, 0);
        EXPECT_EQ(painted, 1500L * kScreen);
    }
    EXPECT_EQ(CountedTestObj::releasedWithoutLock.load(), 0);
    EXPECT_EQ(CountedTestObj::live.load(), 0);
    CountedTestObj::releaseMustHoldModelLock = false;
}

}  // namespace
