/*
 * Exercises the callback lists of QELCallbackObj, the reference count of QELObject, and the
 * re-entry and exclusion of QELRecursiveLock. The recording callbacks append a short string to one
 * shared vector, so a test can compare both the number callCallbacks returns and the exact
 * sequence of calls. The fixture empties that vector before each test; a test that fires several
 * times clears it in between or expects the strings to add up. The threaded tests leave the vector
 * alone and rely on atomics or on the lock under test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QELCallbackObj.h"
#include "QELRecursiveLock.h"
#include "RunProgram.h"

namespace {

// Not guarded by a lock, so only callbacks fired on the test's own thread may append here.
std::vector<std::string> g_calls;

// The word becomes part of the text, so one function registered under several words can be told
// apart: word 7 with the data "d1" gives "fn7:d1". The data must point to a terminated string, as
// it is cast and appended unchecked.
void record(unsigned long word, void* data, QELCallbackObj*)
{
    g_calls.push_back("fn" + std::to_string(word) + ":" + static_cast<const char*>(data));
}

// Target for member function registrations. The tests register the address of a local listener, so
// it has to stay alive for as long as the list may still be fired.
class Listener : public QELCallbackObj {
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}
    void onEvent(unsigned long word, void* data, QELCallbackObj* source)
    {
        g_calls.push_back(m_name + std::to_string(word) + ":" + static_cast<const char*>(data));
        // Kept so that a test can tell which object fired, which matters once several objects hold
        // the same registration.
        m_source = source;
    }
    // Removes itself while it is being called.
    void once(unsigned long word, void*, QELCallbackObj* source)
    {
        g_calls.push_back(m_name + "-once");
        // The word passed in is the one of the registration, so the removal finds exactly this
        // entry. The name is fixed, so the listener has to be registered under "co".
        source->removeCallback("co", this, &Listener::once, word);
    }
    std::string m_name;
    // Null until the first onEvent; tests that fire several objects reset it by hand.
    QELCallbackObj* m_source = nullptr;
};

class QELCallbackObjTest : public ::testing::Test {
protected:
    // The vector is global and would otherwise carry strings over from the test before.
    void SetUp() override { g_calls.clear(); }
    QELCallbackObj m_obj;
    // Two letters and the terminating zero. It is a writable array because callbacks take a void
    // pointer that is not const.
    char m_data[3] = "d1";
};

}  // namespace

TEST_F(QELCallbackObjTest, NamesMatchExactly)
{
    Listener a("a");
    ASSERT_TRUE(m_obj.addCallback("QELAbstractObj::maintenanceNotify", &record, 1));
    ASSERT_TRUE(m_obj.addCallback("co", &a, &Listener::onEvent, 2));
    // Both registrations stay in place for the whole table, so a count of 1 shows that a name
    // reached its own list and not the other. The near misses differ in case, by a trailing blank,
    // or by being only a prefix.
    struct Case {
        const char* name;
        int called;
    } cases[] = {
        {"QELAbstractObj::maintenanceNotify", 1},
        {"qelabstractobj::maintenancenotify", 0},
        {"QELAbstractObj::maintenanceNotify ", 0},
        {"QELAbstractObj::", 0},
        {"co", 1},
        {"CO", 0},
        {"c", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        EXPECT_EQ(m_obj.callCallbacks(c.name, m_data), c.called);
        EXPECT_EQ(int(g_calls.size()), c.called);
    }
    // Names that match nothing leave the pointer alone, so this is still the source of the "co"
    // case.
    EXPECT_EQ(a.m_source, &m_obj);
}

TEST_F(QELCallbackObjTest, AddRemoveAndOrder)
{
    Listener a("a"), b("b");
    // Plain functions and members share one list per name and are called in the order they were
    // added.
    EXPECT_TRUE(m_obj.addCallback("co", &a, &Listener::onEvent, 1));
    EXPECT_TRUE(m_obj.addCallback("co", &record, 7));
    EXPECT_TRUE(m_obj.addCallback("co", &b, &Listener::onEvent, 1));
    EXPECT_FALSE(m_obj.addCallback("co", &a, &Listener::onEvent, 1));  // already there
    EXPECT_TRUE(m_obj.addCallback("co", &a, &Listener::onEvent, 2));   // another word
    // A registration without a function is refused, and the count of 4 below shows that it left no
    // entry behind.
    EXPECT_FALSE(m_obj.addCallback("co", static_cast<QELCallbackFunc>(nullptr), 0));

    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 4);
    // The refused second add of a with word 1 did not move its entry, which still comes first,
    // while the one with word 2 went to the end.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1:d1", "fn7:d1", "b1:d1", "a2:d1"}));

    EXPECT_TRUE(m_obj.removeCallback("co", &a, &Listener::onEvent, 1));
    EXPECT_FALSE(m_obj.removeCallback("co", &a, &Listener::onEvent, 1));
    EXPECT_FALSE(m_obj.removeCallback("co", &record, 8));  // the word must match too
    EXPECT_FALSE(m_obj.removeCallback("do", &record, 7));  // and the name
    EXPECT_TRUE(m_obj.removeCallback("co", &record, 7));
    g_calls.clear();
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 2);
    // Of a1, fn7, b1 and a2 the first two were taken out; the three failed removals changed
    // nothing.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b1:d1", "a2:d1"}));

    m_obj.addCallback("do", &record, 1);
    // Answers how many entries it dropped, here b with word 1 and a with word 2.
    EXPECT_EQ(m_obj.removeAllCallbacks("co"), 2);
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 0);
    EXPECT_EQ(m_obj.callCallbacks("do", m_data), 1);  // other names keep theirs
}

// Several at once: as one add after the other, those there already (or in
// the batch twice, or without a function) left out, after what was there.
TEST_F(QELCallbackObjTest, SeveralAddedAtOnceAreAddedAsOneAfterTheOther)
{
    Listener a("a");
    ASSERT_TRUE(m_obj.addCallback("co", &a, &Listener::onEvent, 1));
    ASSERT_TRUE(m_obj.addCallback("co", &record, 2));
    // Three of the six go in: words 3 and 6 under "co" and word 4 under "do". Word 2 is there
    // already, the second word 3 repeats one of the same batch, and word 5 has no function.
    EXPECT_EQ(m_obj.addCallbacks({{"co", &record, 3},
                                  {"co", &record, 2},
                                  {"do", &record, 4},
                                  {"co", &record, 3},
                                  {"co", nullptr, 5},
                                  {"co", &record, 6}}),
              3);
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1:d1", "fn2:d1", "fn3:d1", "fn6:d1"}));
    EXPECT_EQ(m_obj.callCallbacks("do", m_data), 1);
    EXPECT_EQ(m_obj.addCallbacks({{"co", &record, 2}}), 0);
    EXPECT_TRUE(m_obj.removeCallback("co", &record, 3)) << "each one a registration of its own";
}

TEST_F(QELCallbackObjTest, DisabledListsCallNothing)
{
    m_obj.addCallback("co", &record, 1);
    EXPECT_TRUE(m_obj.callbacksEnabled());
    m_obj.disableCallbacks();
    EXPECT_FALSE(m_obj.callbacksEnabled());
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 0);
    EXPECT_TRUE(g_calls.empty());
    // The registration survived being disabled, so the same entry is called again without a new
    // add.
    m_obj.enableCallbacks();
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 1);
}

TEST_F(QELCallbackObjTest, ACallbackMayRemoveItselfOrOthers)
{
    Listener a("a"), b("b");
    // The listener that removes itself stands first, so the list changes while b is still waiting
    // for its turn. The round must reach b all the same and count both calls.
    m_obj.addCallback("co", &a, &Listener::once, 0);
    m_obj.addCallback("co", &b, &Listener::onEvent, 0);
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 2);
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 1);
    // The vector is not cleared between the rounds: the first leaves "a-once" and "b0:d1", the
    // second only "b0:d1".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a-once", "b0:d1", "b0:d1"}));
}

namespace {
// Puts a virtual member beside the inherited onEvent, so two members of the same signature can be
// registered on one object.
class Hooked : public Listener {
public:
    using Listener::Listener;
    virtual void hook(unsigned long word, void*, QELCallbackObj*)
    {
        g_calls.push_back(m_name + "-hook" + std::to_string(word));
    }
};
// Its different text shows which version ran when the member was registered through the base
// class.
class Overriding : public Hooked {
public:
    using Hooked::Hooked;
    void hook(unsigned long word, void*, QELCallbackObj*) override
    {
        g_calls.push_back(m_name + "-override" + std::to_string(word));
    }
};
}  // namespace

// Different member functions of one listener are different registrations,
// whatever they share (name, object, word); a virtual member calls the
// object's own version.
TEST_F(QELCallbackObjTest, EachMemberFunctionIsARegistrationOfItsOwn)
{
    Hooked a("a");
    Overriding b("b");
    using Member = void (Hooked::*)(unsigned long, void*, QELCallbackObj*);
    // A pointer to a virtual member selects the function by the object it is called on, so hook
    // registered with an Overriding object runs the override.
    const Member onEvent = &Listener::onEvent, hook = &Hooked::hook;
    // A member pointer converts from base to derived by itself, as onEvent does above; the way
    // back to the base needs the cast.
    const Member derivedHook = static_cast<Member>(&Overriding::hook);
    EXPECT_TRUE(m_obj.addCallback<Hooked>("co", &a, onEvent, 1));
    EXPECT_TRUE(m_obj.addCallback<Hooked>("co", &a, hook, 1));
    // Naming Hooked explicitly lets the Overriding pointer convert to the class that the member
    // pointer belongs to.
    EXPECT_TRUE(m_obj.addCallback<Hooked>("co", &b, hook, 1));
    EXPECT_FALSE(m_obj.addCallback<Hooked>("co", &a, hook, 1));
    EXPECT_FALSE(m_obj.addCallback<Hooked>("co", &b, derivedHook, 1))
        << "the same virtual member, named through the derived class";
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1:d1", "a-hook1", "b-override1"}));
    g_calls.clear();
    EXPECT_TRUE(m_obj.removeCallback<Hooked>("co", &a, hook, 1));
    EXPECT_FALSE(m_obj.removeCallback<Hooked>("co", &a, hook, 1));
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1:d1", "b-override1"}));
}

TEST(QELObject, ReferencesDecideTheLifetime)
{
    // Static because the destructor of a local class cannot use the automatic variables of the
    // function around it.
    static int destroyed = 0;
    struct Counted : QELObject {
        ~Counted() override { ++destroyed; }
    };
    QELObject holder;
    // Starts out with one reference, held by the creator. It has to come from the heap and is not
    // deleted by hand, since the Release that reaches 0 destroys it.
    auto* obj = new Counted;
    obj->setContainer(&holder);
    EXPECT_EQ(obj->getContainer(), &holder);
    EXPECT_EQ(obj->refCount(), 1u);
    EXPECT_EQ(obj->AddRef(), 2u);
    EXPECT_EQ(obj->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    // The count has gone 1, 2, 1 and now 0, and only this last step runs the destructor. The
    // pointer must not be used from here on.
    EXPECT_EQ(obj->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(QELCallbackObjTest, LongListsKeepTheirOrderThroughGrowthAndRemoval)
{
    // Enough registrations to grow the list several times; every third is
    // taken out again, some from the middle, and the rest keep their order.
    std::vector<unsigned long> expected;
    for (unsigned long w = 1; w <= 40; ++w) {
        ASSERT_TRUE(m_obj.addCallback("co", &record, w));
        // A second list grows in between with the words 5, 10 and so on up to 40, eight in all.
        // The removals below name "co" only and must leave it whole.
        if (w % 5 == 0) {
            ASSERT_TRUE(m_obj.addCallback("other", &record, w));
        }
    }
    for (unsigned long w = 1; w <= 40; ++w) {
        // Takes out 3, 6 and so on up to 39, which is 13 of the 40, so 27 remain.
        if (w % 3 == 0)
            EXPECT_TRUE(m_obj.removeCallback("co", &record, w));
        else
            expected.push_back(w);
    }
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), int(expected.size()));
    std::vector<std::string> want;
    for (unsigned long w : expected) want.push_back("fn" + std::to_string(w) + ":d1");
    EXPECT_EQ(g_calls, want);
    EXPECT_EQ(m_obj.removeAllCallbacks("co"), int(expected.size()));
    g_calls.clear();
    EXPECT_EQ(m_obj.callCallbacks("other", m_data), 8);
    EXPECT_EQ(m_obj.removeAllCallbacks("other"), 8);
    // An emptied list starts again.
    EXPECT_TRUE(m_obj.addCallback("co", &record, 1));
    EXPECT_EQ(m_obj.callCallbacks("co", m_data), 1);
}

TEST_F(QELCallbackObjTest, ObjectsWithTheSameCallbacksStayIndependent)
{
    // Fields of one object all carry the same registrations: a change on
    // one of them reaches no other, and each call names its own source.
    Listener owner("o");
    std::vector<QELCallbackObj> fields(5);
    for (QELCallbackObj& f : fields) {
        ASSERT_TRUE(f.addCallback("co", &owner, &Listener::onEvent, 1));
        ASSERT_TRUE(f.addCallback("pre", &owner, &Listener::onEvent, 2));
    }
    EXPECT_TRUE(fields[1].removeCallback("co", &owner, &Listener::onEvent, 1));
    EXPECT_TRUE(fields[2].addCallback("co", &record, 3));
    fields[3].disableCallbacks();
    EXPECT_EQ(fields[4].removeAllCallbacks("pre"), 1);
    // Field 0 is untouched, 1 lost its only "co" entry, 2 has the owner and record, 3 is disabled,
    // and 4 lost only its "pre" entry.
    const int expected[] = {1, 0, 2, 0, 1};
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        // Without the reset, a source left by the field before could hide a call that did not set
        // it.
        owner.m_source = nullptr;
        EXPECT_EQ(fields[i].callCallbacks("co", m_data), expected[i]);
        if (expected[i] && i != 1) {
            EXPECT_EQ(owner.m_source, &fields[i]);
        }
    }
    EXPECT_EQ(fields[0].callCallbacks("pre", m_data), 1);
    EXPECT_EQ(fields[4].callCallbacks("pre", m_data), 0);
    // The removed registration can come back, at the end of the list.
    EXPECT_TRUE(fields[1].addCallback("co", &owner, &Listener::onEvent, 1));
    EXPECT_EQ(fields[1].callCallbacks("co", m_data), 1);
}

TEST_F(QELCallbackObjTest, SharedRegistrationsOutliveTheirModelAndStayIndependent)
{
    // A model object's registrations go to objects that have none, short
    // lists and long ones alike; an object with its own keeps them.
    Listener owner("o");
    for (int regs : {1, 6}) {
        SCOPED_TRACE(regs);
        auto model = std::make_unique<QELCallbackObj>();
        // The word sets the entries apart; the same word twice would be refused as a duplicate.
        for (int w = 1; w <= regs; ++w)
            ASSERT_TRUE(model->addCallback("co", &owner, &Listener::onEvent, w));
        std::vector<QELCallbackObj> fields(4);
        ASSERT_TRUE(fields[3].addCallback("co", &record, 9));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(fields[i].shareCallbacksOf(*model));
        EXPECT_FALSE(fields[3].shareCallbacksOf(*model));
        // This field already holds the model's entries, so sharing with itself is tried on a list
        // that is not empty.
        EXPECT_FALSE(fields[0].shareCallbacksOf(fields[0]));
        // The model is gone from here on, so the changes and calls below must work without it.
        model.reset();
        EXPECT_TRUE(fields[1].addCallback("co", &record, 7));
        EXPECT_TRUE(fields[2].removeCallback("co", &owner, &Listener::onEvent, 1));
        // With 6 registrations the counts are 6, 7, 5 and 1: as shared, one added, one removed,
        // and only its own. With 1 registration, field 2 drops to 0.
        const int expected[] = {regs, regs + 1, regs - 1, 1};
        for (size_t i = 0; i < fields.size(); ++i) {
            SCOPED_TRACE(i);
            owner.m_source = nullptr;
            EXPECT_EQ(fields[i].callCallbacks("co", m_data), expected[i]);
            if (i == 0) {
                // The source is the object that was fired, not the model its registrations came
                // from.
                EXPECT_EQ(owner.m_source, &fields[0]);
            }
        }
    }
    // Sharing nothing leaves the object free to register later.
    QELCallbackObj empty, field;
    EXPECT_TRUE(field.shareCallbacksOf(empty));
    EXPECT_TRUE(field.addCallback("co", &record, 1));
    EXPECT_EQ(field.callCallbacks("co", m_data), 1);
}

TEST_F(QELCallbackObjTest, RemovalWaitsForARunningCallback)
{
    // One thread fires the list while another removes the callback: once
    // removeCallback has returned, the callback is neither running nor
    // called again.
    struct Probe {
        // Raised on entry and lowered on exit, so anything but 0 means that a call is in progress.
        std::atomic<int> inside{0};
        std::atomic<int> calls{0};
        static void fire(unsigned long word, void*, QELCallbackObj*)
        {
            auto* p = reinterpret_cast<Probe*>(word);
            ++p->inside;
            ++p->calls;
            // Stretches the call, which makes it likely that the removal arrives in the middle of
            // one.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            --p->inside;
        }
    } probe;
    // The word carries the probe's address, as the data pointer is null in this test. That needs
    // an unsigned long as wide as a pointer.
    const auto word = reinterpret_cast<unsigned long>(&probe);
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(m_obj.addCallback("co", &Probe::fire, word));
        // The thread uses this by reference, so it must be joined before the round ends.
        std::atomic<bool> stop{false};
        std::thread firer([&] {
            while (!stop) {
                m_obj.callCallbacks("co", nullptr);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
        while (probe.calls == 0) std::this_thread::yield();
        ASSERT_TRUE(m_obj.removeCallback("co", &Probe::fire, word));
        // Had the removal returned too early, the callback could still be in its sleep, with this
        // at 1.
        EXPECT_EQ(probe.inside.load(), 0);
        const int calls = probe.calls;
        // Several times the firer's pause of 50 microseconds, so a callback still on the list
        // would have time to raise the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(probe.calls.load(), calls);
        stop = true;
        firer.join();
        // Reset only after the join, when no thread can raise it any more; the next round waits
        // for it to leave 0.
        probe.calls = 0;
    }
}

TEST(QELRecursiveLock, ReentersOnItsThreadAndExcludesOthers)
{
    QELRecursiveLock lock;
    lock.lock();
    EXPECT_TRUE(lock.try_lock());  // the holder enters again
    // The lock was held twice, so this leaves it held once.
    lock.unlock();
    bool taken = true;
    // Tried on another thread, because the test's own would simply enter again. The join makes the
    // plain bool readable without a race.
    std::thread([&] { taken = lock.try_lock(); }).join();
    EXPECT_FALSE(taken) << "still held once";
    lock.unlock();
    std::thread([&] {
        taken = lock.try_lock();
        // A lock taken here has to be given back by this same thread before it ends, or the
        // threads below would wait forever.
        if (taken) lock.unlock();
    }).join();
    EXPECT_TRUE(taken);

    // Threads that enter twice each: the counter is only ever touched by
    // one of them at a time.
    long counter = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                std::lock_guard<QELRecursiveLock> outer(lock);
                std::lock_guard<QELRecursiveLock> inner(lock);
                // A thread that is alone inside sees 1; a 2 means that another got in as well.
                if (++inside != 1) overlapped = true;
                ++counter;
                --inside;
            }
        });
    for (auto& t : threads) t.join();
    // This is 4 threads times 20000 rounds. The counter is a plain long, so overlapping increments
    // could get lost and leave the total short.
    EXPECT_EQ(counter, 80000);
    EXPECT_FALSE(overlapped);
}

// Takes two locks in one order on one thread and in the other on another,
// never at the same time: no deadlock happens, but one could. Run alone by
// the test below, in a program of its own.
TEST(QELRecursiveLock, DISABLED_TakenInBothOrders)
{
    QELRecursiveLock a, b;
    std::thread([&] {
        // Two guards fix the order. One scoped_lock over both locks would use its deadlock
        // avoidance instead.
        std::scoped_lock<QELRecursiveLock> first(a);
        std::scoped_lock<QELRecursiveLock> second(b);
    }).join();
    std::thread([&] {
        std::scoped_lock<QELRecursiveLock> first(b);
        std::scoped_lock<QELRecursiveLock> second(a);
    }).join();
}

TEST(QELRecursiveLock, TheThreadSanitizerSeesItsLockOrder)
{
#ifndef QEL_TSAN_LOCKS
    GTEST_SKIP() << "only the thread sanitizer's build tells it of the lock";
#else
    // The sanitizer's report goes to the output read here; the child ends
    // well however it judged.
    const char* before = std::getenv("TSAN_OPTIONS");
    // Copied, because the setenv below may invalidate the pointer that getenv gave.
    const std::string kept = before ? before : "";
    setenv("TSAN_OPTIONS", "log_path=stdout:exitcode=0:detect_deadlocks=1", 1);
    // Starts this same program again. The test needs both the flag, since disabled tests are
    // otherwise skipped, and the filter with its full name, prefix included.
    const ProgramResult r = runProgram({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                        "--gtest_filter=QELRecursiveLock.DISABLED_TakenInBothOrders"});
    // An unset variable is removed again rather than left empty, so later tests find the
    // environment as it was.
    if (before)
        setenv("TSAN_OPTIONS", kept.c_str(), 1);
    else
        unsetenv("TSAN_OPTIONS");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Shows that the filter found its test; a run that matches no test can also end with 0.
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("lock-order-inversion"), std::string::npos) << r.output;
#endif
}
