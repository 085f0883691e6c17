/*
 * Checks that an updater notices changes to a registry key by comparing what it holds now with
 * what it saw last, and tells the objects registered with it. In the first test the updater looks
 * on its own thread while a helper process writes the values, so the test can only wait and then
 * read what the callback stored. In the second the test calls update() itself, which makes each
 * look and its result predictable. The values stored by the callback are read on the test's
 * thread, so they are atomic or guarded by a mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../registry/RegistryTestDir.h"
#include "QELRegistryUpdater.h"

namespace {

class Watcher : public QELCallbackObj {
public:
    void changed(unsigned long word, void* data, QELCallbackObj* source)
    {
        // The updater hands over the watched key as untyped data; the cast holds only as long as
        // it passes a QELRegKey.
        auto* key = static_cast<QELRegKey*>(data);
        QELString host;
        if (key->GetValue("Host", host)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_host = host;
        }
        m_word = word;
        m_source = source;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_thread = std::this_thread::get_id();
        }
        // Counted last: once waitForCalls has seen the n-th call, the host, word, source and
        // thread of that call are already stored.
        ++m_calls;
    }
    std::thread::id thread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_thread;
    }
    QELString host()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_host;
    }
    // Waits (at most two seconds) until the number of calls reaches `n`.
    bool waitForCalls(int n)
    {
        for (int i = 0; i < 400 && m_calls.load() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_calls.load() >= n;
    }

    std::atomic<int> m_calls{0};
    std::atomic<unsigned long> m_word{0};
    std::atomic<QELCallbackObj*> m_source{nullptr};
    std::thread::id m_thread;

private:
    std::mutex m_mutex;
    QELString m_host;
};

const char* const kUpdaterKeyPath = "SOFTWARE\\Maker\\Product\\1.0\\Workstation";

}  // namespace

TEST(QELRegistryUpdater, CallsBackOnItsThreadWhenAnotherProcessChangesAValue)
{
    RegistryTestDir dir;
    QELRegKey key(HKEY_CURRENT_USER, kUpdaterKeyPath, 1);
    ASSERT_TRUE(key.SetValue("Host", QELString("first")));
    Watcher watcher;
    auto* updater = new QELRegistryUpdater(key, 20);
    EXPECT_EQ(updater->interval(), 20u);
    // The 9 comes back as the word argument of changed(). The later remove() names the same
    // object, method and word.
    ASSERT_TRUE(updater->insert(&watcher, &Watcher::changed, 9));

    // Nothing changed: no call.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(watcher.m_calls.load(), 0);

    ASSERT_EQ(RegistryTestDir::runHelper({"set", "HKCU", kUpdaterKeyPath, "Host", "second"}), 0);
    ASSERT_TRUE(watcher.waitForCalls(1));
    EXPECT_EQ(watcher.host(), "second");
    EXPECT_EQ(watcher.m_word.load(), 9u);
    EXPECT_EQ(watcher.m_source.load(), updater);
    EXPECT_NE(watcher.thread(), std::this_thread::get_id());

    // A change in a subkey counts too; the same value written again does not.
    ASSERT_EQ(RegistryTestDir::runHelper(
                  {"set", "HKCU", QELString(kUpdaterKeyPath) + "\\Settings\\MRU", "MinEntries", "100"}),
              0);
    ASSERT_TRUE(watcher.waitForCalls(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(80));  // the helper writes the new key, then the value
    // The new subkey and its value may be noticed in one look or in two, so the count may be 2 or
    // 3 here. The checks below compare with this number for that reason.
    const int calls = watcher.m_calls.load();
    ASSERT_EQ(RegistryTestDir::runHelper({"set", "HKCU", kUpdaterKeyPath, "Host", "second"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(watcher.m_calls.load(), calls);

    // Once removed, the watcher hears nothing more.
    ASSERT_TRUE(updater->remove(&watcher, &Watcher::changed, 9));
    ASSERT_EQ(RegistryTestDir::runHelper({"set", "HKCU", kUpdaterKeyPath, "Host", "third"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(watcher.m_calls.load(), calls);
    EXPECT_EQ(updater->Release(), 0u);
}

TEST(QELRegistryUpdater, WatchesAKeyThatAppearsLater)
{
    RegistryTestDir dir;
    // Without the third argument, which the other keys pass as 1, the absent key is not created
    // and the object stays invalid.
    QELRegKey missing(HKEY_CURRENT_USER, kUpdaterKeyPath);
    ASSERT_FALSE(missing.isValid());
    Watcher watcher;
    QELRegistryUpdater updater(missing, 60000);  // looked at by hand below
    updater.insert(&watcher, &Watcher::changed);
    EXPECT_FALSE(updater.update());
    QELRegKey created(HKEY_CURRENT_USER, kUpdaterKeyPath, 1);
    ASSERT_TRUE(created.SetValue("Host", QELString("late")));
    EXPECT_TRUE(updater.update());
    // The look before this one took in the new state, so an unchanged key gives false again. Three
    // looks therefore make one call.
    EXPECT_FALSE(updater.update());
    EXPECT_EQ(watcher.m_calls.load(), 1);
    EXPECT_EQ(watcher.host(), "late");
}
