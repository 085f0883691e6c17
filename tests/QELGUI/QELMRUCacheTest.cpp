// The most-recently-used cache: purge passes under a test clock, touches and
// removals, registry limits, the purge thread's start and stop, and where
// dropped references are released.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "CountedTestRef.h"
#include "QELMRUCache.h"
#include "QELRegKey.h"
#include "TestRegistryDir.h"

namespace {

TestRegistryDir g_registry;

using Cache = QELMRUCache<CountedTestRef>;

struct TestClock {
    std::atomic<std::uint64_t> now{1000000};
    QELMRUCacheBase::Clock fn()
    {
        return [this] { return now.load(); };
    }
};

// Records the callbacks a cache fires, in order.
struct Listener : QELCallbackObj {
    std::vector<std::pair<char, int>> events;  // 'p' purge, 'r' remove, 'u' update
    void onPurge(unsigned long, void* d, QELCallbackObj*) { note('p', d); }
    void onRemove(unsigned long, void* d, QELCallbackObj*) { note('r', d); }
    void onUpdate(unsigned long, void* d, QELCallbackObj*) { note('u', d); }
    void note(char what, void* d)
    {
        auto* r = static_cast<CountedTestRef*>(d);
        events.emplace_back(what, r && r->get() ? r->get()->id : -1);
    }
    void attach(Cache& c)
    {
        c.addCallback(QELMRUCacheBase::purgeObjCallback, this, &Listener::onPurge, 0);
        c.addCallback(QELMRUCacheBase::removeObjCallback, this, &Listener::onRemove, 0);
        c.addCallback(QELMRUCacheBase::updateObjCallback, this, &Listener::onUpdate, 0);
    }
};

// Fills a cache with objects 0..n-1 touched in that order, `step` ms apart.
std::vector<CountedTestRef> fill(Cache& cache, TestClock& clock, int n, std::uint64_t step = 0)
{
    std::vector<CountedTestRef> refs;
    for (int i = 0; i < n; ++i) {
        refs.push_back(CountedTestRef::make(i));
        cache.updateObj(&refs.back());
        clock.now += step;
    }
    return refs;
}

// A cache filled with objects 0..n-1 (oldest first), then listened to.
struct Filled {
    Filled(unsigned long minEntries, unsigned long maxEntries, unsigned long expirationMs, int n)
        : cache(nullptr, 64, minEntries, maxEntries, expirationMs, 30000, clock.fn(), false), refs(fill(cache, clock, n))
    {
        l.attach(cache);
    }
    TestClock clock;
    Listener l;  // outlives the cache it listens to
    Cache cache;
    std::vector<CountedTestRef> refs;
};

TEST(QELMRUCache, SizePassDropsTheLeastRecentlyUsedOverMaxEntries)
{
    Filled f(100, 1000, 30000, 1005);
    auto& [clock, l, cache, refs] = f;

    EXPECT_EQ(cache.purgePass(), 5u);
    EXPECT_EQ(cache.entries(), 1000u);
    std::vector<std::pair<char, int>> expected;
    for (int i = 0; i < 5; ++i) {
        expected.emplace_back('p', i);
        expected.emplace_back('r', i);
    }
    EXPECT_EQ(l.events, expected);
    for (int i = 0; i < 1005; ++i) EXPECT_EQ(cache.contains(refs[i]), i >= 5) << i;
    // The cache's own reference is gone with the entry.
    EXPECT_EQ(refs[0].count(), 1);
    EXPECT_EQ(refs[5].count(), 2);
}

TEST(QELMRUCache, AgePassStopsAtMinEntriesAndKeepsAnAgeExactlyAtTheLimit)
{
    struct Case {
        const char* what;
        int entries;
        int old;                // the least recently used, aged past the limit
        std::uint64_t age;      // of the old ones at the pass
        unsigned long expected; // dropped
    };
    const Case cases[] = {
        {"down to MinEntries", 150, 60, 30001, 50},
        {"only the old ones", 150, 20, 30001, 20},
        {"age equal to the limit is kept", 150, 60, 30000, 0},
        {"MinEntries equal to the count", 100, 100, 99999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestClock clock;
        Cache cache(nullptr, 64, 100, 1000, 30000, 30000, clock.fn(), false);
        std::vector<CountedTestRef> refs = fill(cache, clock, c.old);
        clock.now += c.age;
        for (int i = c.old; i < c.entries; ++i) {
            refs.push_back(CountedTestRef::make(i));
            cache.updateObj(&refs.back());
        }
        EXPECT_EQ(cache.purgePass(), c.expected);
        EXPECT_EQ(cache.entries(), c.entries - c.expected);
        if (c.expected) {
            EXPECT_EQ(cache.leastRecent().get()->id, static_cast<int>(c.expected));
        }
    }
}

TEST(QELMRUCache, ATouchRenewsTheAgeAndMovesToTheFrontWithoutASecondEntry)
{
    Filled f(0, 1000, 100, 3);
    auto& [clock, l, cache, refs] = f;
    clock.now += 200;
    CountedTestRef copy = refs[0];  // an equal reference, not the same handle
    cache.updateObj(&copy);
    EXPECT_EQ(cache.entries(), 3u);
    EXPECT_EQ(cache.leastRecent().get()->id, 1);
    EXPECT_EQ(cache.purgePass(), 2u);  // 1 and 2 expired; 0 was renewed
    EXPECT_TRUE(cache.contains(refs[0]));
    EXPECT_EQ(l.events.front(), std::make_pair('u', 0));

    // Several at once: touched in the order given, the last ends in front.
    CountedTestRef a = CountedTestRef::make(10), b = CountedTestRef::make(11);
    cache.updateObj({&a, &b, nullptr});
    EXPECT_EQ(cache.entries(), 3u);
    EXPECT_EQ(cache.leastRecent().get()->id, 0);
}

TEST(QELMRUCache, RemoveHandsTheKeptReferenceOverAndAnnouncesEvenUnknownOnes)
{
    Filled f(0, 10, 100, 2);
    auto& [clock, l, cache, refs] = f;

    std::unique_ptr<CountedTestRef> kept = cache.removeObj(&refs[0]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->get(), refs[0].get());
    EXPECT_EQ(refs[0].count(), 2);
    kept.reset();
    EXPECT_EQ(refs[0].count(), 1);

    CountedTestRef stranger = CountedTestRef::make(7);
    EXPECT_FALSE(cache.removeObj(&stranger));
    EXPECT_EQ(l.events, (std::vector<std::pair<char, int>>{{'r', 0}, {'r', 7}}));
    EXPECT_EQ(cache.entries(), 1u);
}

TEST(QELMRUCache, ClearAndDestroyDropsEverythingWithoutPurgeCallbacks)
{
    Filled f(0, 10, 100, 4);
    auto& [clock, l, cache, refs] = f;
    cache.clearAndDestroy();
    EXPECT_EQ(cache.entries(), 0u);
    for (auto& r : refs) EXPECT_EQ(r.count(), 1);
    ASSERT_EQ(l.events.size(), 4u);
    for (auto& e : l.events) EXPECT_EQ(e.first, 'r');
}

TEST(QELMRUCache, DroppedReferencesReachTheReleaserWithTheCacheUnlocked)
{
    Filled f(0, 2, 100, 5);
    auto& [clock, l, cache, refs] = f;
    std::vector<int> released;
    bool cacheWasFree = true;
    cache.setReleaser([&](std::vector<CountedTestRef>& victims) {
        // Another thread can take the cache's lock while the releaser runs.
        cacheWasFree &= std::async(std::launch::async, [&] {
                            bool got = cache.lockable().try_lock();
                            if (got) cache.lockable().unlock();
                            return got;
                        }).get();
        for (auto& v : victims) released.push_back(v.get()->id);
    });
    EXPECT_EQ(cache.purgePass(), 3u);
    EXPECT_EQ(released, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(cacheWasFree);
    released.clear();
    refs.clear();
    EXPECT_EQ(CountedTestObj::live.load(), 2);
    cache.clearAndDestroy();
    EXPECT_EQ(released.size(), 2u);
    EXPECT_EQ(CountedTestObj::live.load(), 0);
}

// Listeners may take the entry they hear of out of the cache themselves.
// The cache must not look at that entry again: under AddressSanitizer a
// look is a use after free; without it, the freed slot of the recency list
// is taken by the next entry made, which the cache would then drop instead.
struct SelfRemovingListener : QELCallbackObj {
    Cache* cache = nullptr;
    bool inside = false;
    bool touchAfterwards = false;  // makes a new entry once it has removed one
    std::vector<CountedTestRef> removed, made;
    void take(void* d)
    {
        if (inside) return;  // our own removal announces itself too
        inside = true;
        std::unique_ptr<CountedTestRef> kept = cache->removeObj(static_cast<CountedTestRef*>(d));
        if (kept) removed.push_back(std::move(*kept));
        if (touchAfterwards) {
            made.push_back(CountedTestRef::make(100 + static_cast<int>(made.size())));
            cache->updateObj(&made.back());
        }
        inside = false;
    }
    void onPurge(unsigned long, void* d, QELCallbackObj*) { take(d); }
    void onRemove(unsigned long, void* d, QELCallbackObj*) { take(d); }
};

TEST(QELMRUCache, AListenerMayRemoveTheEntryItHearsOf)
{
    struct Case {
        const char* what;
        const char* callback;
        bool touchAfterwards;
    } cases[] = {
        {"purge listener", QELMRUCacheBase::purgeObjCallback, false},
        {"purge listener that touches a new object", QELMRUCacheBase::purgeObjCallback, true},
        {"remove listener while the cache empties", QELMRUCacheBase::removeObjCallback, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestClock clock;
        SelfRemovingListener l;
        {
            Cache cache(nullptr, 64, 0, 2, 30000, 30000, clock.fn(), false);
            std::vector<CountedTestRef> refs = fill(cache, clock, 4);
            l.cache = &cache;
            l.touchAfterwards = c.touchAfterwards;
            const bool purge = c.callback == QELMRUCacheBase::purgeObjCallback;
            if (purge)
                cache.addCallback(c.callback, &l, &SelfRemovingListener::onPurge, 0);
            else
                cache.addCallback(c.callback, &l, &SelfRemovingListener::onRemove, 0);
            std::vector<int> expected;
            if (purge) {
                cache.purgePass();
                // The two oldest went to the listener; what it made stays.
                expected = {0, 1};
                for (const CountedTestRef& m : l.made) EXPECT_TRUE(cache.contains(m)) << m.get()->id;
                EXPECT_TRUE(cache.contains(refs[2]));
                EXPECT_TRUE(cache.contains(refs[3]));
                EXPECT_EQ(cache.entries(), 2u + l.made.size());
            } else {
                cache.clearAndDestroy();
                // Each entry went once, to the listener.
                expected = {0, 1, 2, 3};
                EXPECT_EQ(cache.entries(), 0u);
            }
            std::vector<int> removed;
            for (const CountedTestRef& r : l.removed) removed.push_back(r.get()->id);
            EXPECT_EQ(removed, expected);
            l.removed.clear();
            l.made.clear();
        }
        EXPECT_EQ(CountedTestObj::live.load(), 0);
    }
}

TEST(QELMRUCache, RegistryValuesOverrideTheLimits)
{
    QELRegKey base(HKEY_CURRENT_USER, "Software\\VeltrixTest\\MRU1", 1);
    QELRegKey mru(base, "Settings\\MRU", 1);
    ASSERT_TRUE(mru.SetValue("MaxEntries", 500ul));
    ASSERT_TRUE(mru.SetValue("UpdateInterval", 20ul));

    Cache cache(&base, 64, 100, 1000, 30000, 30000, {}, false);
    EXPECT_EQ(cache.maxEntries(), 500u);
    EXPECT_EQ(cache.updateInterval(), 20u);
    EXPECT_EQ(cache.minEntries(), 100u);  // absent: the default stays

    ASSERT_TRUE(mru.SetValue("MinEntries", 7ul));
    cache.updateRegistry();
    EXPECT_EQ(cache.minEntries(), 7u);
}

TEST(QELMRUCache, ACacheWithoutKeyFollowsTheUpdatersKeyOnceGiven)
{
    QELRegKey base(HKEY_CURRENT_USER, "Software\\VeltrixTest\\MRU2", 1);
    Cache cache(nullptr, 64, 100, 1000, 30000, 30000, {}, false);
    cache.updateRegistry();  // no key: nothing read, nothing made
    EXPECT_EQ(QELRegKey(base, "Settings\\MRU").isValid(), false);

    ASSERT_TRUE(QELRegKey(base, "Settings\\MRU", 1).SetValue("ExpirationInterval", 1234ul));
    cache.updateRegistryCallback(0, &base, nullptr);
    EXPECT_EQ(cache.expirationInterval(), 1234u);
}

TEST(QELMRUCache, AnInvalidKeyBaseIsRefused)
{
    QELRegKey invalid;
    try {
        Cache cache(&invalid, 64, 100, 1000, 30000, 30000, {}, false);
        FAIL() << "no exception";
    } catch (const QELException& e) {
        EXPECT_EQ(e.lastText(), "Supplied registry key is invalid.");
    }
}

// Touches n new objects, then waits (at most 20 s) for the purge thread to
// bring the cache down to `left` entries.
std::vector<CountedTestRef> fillAndWait(Cache& cache, int n, unsigned long left)
{
    std::vector<CountedTestRef> refs;
    for (int i = 0; i < n; ++i) {
        refs.push_back(CountedTestRef::make(i));
        cache.updateObj(&refs.back());
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (cache.entries() > left && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return refs;
}

TEST(QELMRUCache, ThePurgeThreadPurgesAtItsIntervalAndStopsAtOnce)
{
    {
        Cache cache(nullptr, 64, 0, 2, 30000, 1, {}, true);
        ASSERT_TRUE(cache.hasPurgeThread());
        auto refs = fillAndWait(cache, 6, 2);
        EXPECT_EQ(cache.entries(), 2u);
    }
    {
        // Twice over MaxEntries wakes a thread that would sleep for a day.
        Cache cache(nullptr, 64, 0, 10, 86400000, 86400000, {}, true);
        auto refs = fillAndWait(cache, 21, 10);
        EXPECT_EQ(cache.entries(), 10u);
    }
    // A sleeping thread with a day-long interval ends when the cache goes
    // (the test's timeout would catch a wait for the interval).
    auto* cache = new Cache(nullptr, 64, 0, 2, 30000, 86400000, {}, true);
    delete cache;
}

}  // namespace
