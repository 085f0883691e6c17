// The row objects of an owner-data list: made once per row, forgotten when
// the cache purges them, replaced per row, cleared without purge callbacks,
// and always released through the owner's releaser.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "CountedTestRef.h"
#include "VirtualRowObjects.h"

namespace {

using Rows = VirtualRowObjects<CountedTestRef>;

// Drives VirtualRowObjects with counted references, so that leaked or doubled references show up
// as numbers. paint finds or makes a row's object the way a list does, the releaser notes the id
// of each reference handed to it, and purgeCalls counts the cache's purge callbacks. The purge
// tests call purgePass themselves, and the clock is the member now, which stays at 1000. The last
// test builds its own cache instead, to destroy it while its purge thread runs.
struct Fixture {
    std::atomic<std::uint64_t> now{1000};
    std::vector<int> released;
    std::unique_ptr<Rows> rows;
    int purgeCalls = 0;

    explicit Fixture(unsigned long maxEntries = 1000)
    {
        auto cache = std::make_unique<Rows::Cache>(nullptr, 64, 0, maxEntries, 30000, 30000,
                                                   [this] { return now.load(); }, false);
        rows = std::make_unique<Rows>(std::move(cache), [this](std::vector<CountedTestRef>& refs) {
            // One id is noted per reference, not per object, so an object held three times appears
            // three times.
            for (auto& r : refs)
                if (r.get()) released.push_back(r.get()->id);
        });
        rows->cache().addCallback(QELMRUCacheBase::purgeObjCallback, &countPurge, reinterpret_cast<unsigned long>(this));
    }
    static void countPurge(unsigned long word, void*, QELCallbackObj*) { ++reinterpret_cast<Fixture*>(word)->purgeCalls; }

    // What a list does to paint a row: the mapped object, touched, or a new one.
    CountedTestObj* paint(int row)
    {
        CountedTestRef r = rows->find(row);
        if (!r) {
            r = CountedTestRef::make(row);
            rows->add(row, r);
        } else {
            rows->touch(r);
        }
        return r.get();
    }
};

TEST(VirtualRowObjects, ARowsObjectIsMadeOnceAndFoundBothWays)
{
    Fixture f;
    CountedTestObj* first = f.paint(3);
    EXPECT_EQ(f.paint(3), first);
    EXPECT_EQ(f.rows->size(), 1u);
    EXPECT_EQ(f.rows->cache().entries(), 1u);

    CountedTestRef probe = f.rows->find(3);
    EXPECT_EQ(probe.count(), 4);  // both maps, the cache and the probe
    EXPECT_EQ(f.rows->rowOf(probe), 3);
    CountedTestRef stranger = CountedTestRef::make(99);
    EXPECT_EQ(f.rows->rowOf(stranger), -1);
    EXPECT_FALSE(f.rows->find(4));

    // The count stays at 4, so adding the same pair again leaves no extra reference behind.
    f.rows->add(3, probe);  // mapped already: nothing changes
    EXPECT_EQ(probe.count(), 4);
}

TEST(VirtualRowObjects, APurgedObjectLeavesBothMapsAndIsMadeAgain)
{
    Fixture f(2);
    // Rows 0 to 3 are used in turn, so with a limit of 2 the pass drops 0 and 1 and keeps 2 and 3.
    for (int row = 0; row < 4; ++row) f.paint(row);
    EXPECT_EQ(f.rows->cache().purgePass(), 2u);
    EXPECT_EQ(f.purgeCalls, 2);
    EXPECT_FALSE(f.rows->find(0));
    EXPECT_FALSE(f.rows->find(1));
    EXPECT_TRUE(f.rows->find(2));
    // Each purged object: two map references and the cache's, all through the releaser.
    std::sort(f.released.begin(), f.released.end());
    EXPECT_EQ(f.released, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(CountedTestObj::live.load(), 2);

    CountedTestObj* again = f.paint(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->id, 0);
    // Rows 2 and 3 plus the remade 0: adding may exceed the limit of 2 until the next pass.
    EXPECT_EQ(f.rows->size(), 3u);
}

TEST(VirtualRowObjects, ARowGivenAnotherObjectForgetsTheOldOne)
{
    Fixture f;
    f.paint(5);
    CountedTestRef old = f.rows->find(5);
    CountedTestRef fresh = CountedTestRef::make(50);
    f.rows->add(5, fresh);
    EXPECT_EQ(f.rows->find(5), fresh);
    EXPECT_EQ(f.rows->rowOf(old), -1);
    // The local old still holds the object, so it is alive here although the releaser has received
    // two references to it.
    EXPECT_EQ(f.released, (std::vector<int>{5, 5}));
}

TEST(VirtualRowObjects, ClearForgetsEverythingWithoutPurgeCallbacks)
{
    Fixture f;
    for (int row = 0; row < 10; ++row) f.paint(row);
    f.rows->clear();
    EXPECT_EQ(f.purgeCalls, 0);
    EXPECT_EQ(f.rows->size(), 0u);
    EXPECT_EQ(f.rows->cache().entries(), 0u);
    // Ten rows with three references each, two from the maps and one from the cache, give 30.
    EXPECT_EQ(f.released.size(), 30u);
    EXPECT_EQ(CountedTestObj::live.load(), 0);
}

TEST(VirtualRowObjects, DestroyingStopsTheRunningPurgeThreadFirst)
{
    // With a limit of 1, passes of the purge thread may already drop rows while the loop is still
    // adding them.
    auto cache = std::make_unique<Rows::Cache>(nullptr, 64, 0, 1, 0, 1);
    auto rows = std::make_unique<Rows>(std::move(cache), [](std::vector<CountedTestRef>&) {});
    for (int row = 0; row < 50; ++row) {
        CountedTestRef r = CountedTestRef::make(row);
        rows->add(row, r);
    }
    // Each r ended with its loop turn, so after this reset no reference may remain and live must
    // be 0.
    rows.reset();
    EXPECT_EQ(CountedTestObj::live.load(), 0);
}

}  // namespace
