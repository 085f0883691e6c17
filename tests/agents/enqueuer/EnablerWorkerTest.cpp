// Enabler workers against the stand-in event-enablement host: connection,
// resume point, reconnection, end, and the site's replacement while they run.
#include "CQELEnablerWorker.h"
#include "CQELEnqueueVykMsg.h"
#include "EEHostSimulator.h"
#include "EnqueueHost.h"

using namespace enqueuer_test;
using EEMessage::Item;
using Sim = EEHostSimulator;

namespace {

constexpr const char* kHost = "127.0.0.1";

class EnablerWorkerTest : public EnqueuerHostTest {
protected:
    void SetUp() override
    {
        // The base class comes first: it sets up the private registry that the settings below are
        // written to.
        EnqueuerHostTest::SetUp();
        Key("").SetValue("traceit", 1ul);
        m_port = m_sim.Start();
        ASSERT_NE(m_port, 0);
        AddEnabler(kHost, m_port);
    }
    void TearDown() override
    {
        // The workers end before the host does. The other way round they would see a broken
        // connection and begin new cycles during the teardown.
        m_enqueuer.reset();
        m_sim.Stop();
        EnqueuerHostTest::TearDown();
    }
    // Without an argument the fixture's own site is used. One enabler is configured, so one worker
    // is expected. Calling this again replaces the enqueuer with a new one that reads the settings
    // afresh.
    void Start(QELEnqueueSite* site = nullptr)
    {
        m_enqueuer = ComPtr<CQELEnqueueVykMsg>(new CQELEnqueueVykMsg);
        ASSERT_EQ(m_enqueuer->Initialize(site ? site : &m_site, KeyText()), S_OK);
        ASSERT_EQ(m_enqueuer->WorkerCount(), 1u);
    }
    // An enciphered event as the host sends it.
    std::vector<uint8_t> Event(uint16_t type, const std::vector<Item>& items, uint32_t word88 = 0)
    {
        return m_sim.Encipher(EEMessage::Build(type, word88, items));
    }
    std::vector<uint8_t> Threshold(const std::string& probe, uint32_t time)
    {
        // Tag 38 reaches the reformatter as ProbeName, and tag 63 is the event time that later
        // becomes the resume point.
        return Event(EEMessage::kTypeEvent,
                     {Item::Text(5, "QXP_THRESHOLD"), Item::Text(38, probe), Item::Number(63, time)});
    }

    Sim m_sim{TestKeys()};
    uint16_t m_port = 0;
    ComPtr<CQELEnqueueVykMsg> m_enqueuer;
};

// A site that holds its first line until the test lets it go.
class HoldingSite : public RecordingSite {
public:
    HRESULT EnqueueString(BSTR data, LONG size) override
    {
        std::unique_lock<std::mutex> lock(gate);
        entered = true;
        opened.notify_all();
        // Waiting gives up the gate, so the test can look at "entered" and set "released"
        // meanwhile. Once released, later lines pass straight through.
        opened.wait(lock, [&] { return released; });
        lock.unlock();
        return RecordingSite::EnqueueString(data, size);
    }
    // Guards both flags below; the one condition variable signals in both directions, worker to
    // test and test to worker.
    std::mutex gate;
    std::condition_variable opened;
    bool entered = false;
    bool released = false;
};

}  // namespace

TEST(EnablerPause, GrowsByTheRetryTimeWhileBelowTheLimit)
{
    struct Case {
        unsigned long retry, max;
        std::vector<unsigned long> pauses;  // after the first failed attempts
    };
    // The retry time is added as long as the current pause is below the limit, so the result may
    // overshoot once: 576 is below 600 and grows to 608, which then stays. With 100 and 250 the
    // pause goes 100, 200, 300, 300. A limit of 0 leaves it at 0 from the start.
    const std::vector<Case> cases = {
        {32, 600, {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 608, 608}},
        {0, 600, {0, 0, 0}},
        {32, 0, {0, 0, 0}},
        {100, 250, {100, 200, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.retry) + "/" + std::to_string(c.max));
        unsigned long pause = 0;
        std::vector<unsigned long> got;
        // Each pause is fed back in as the current one, as after a row of failed attempts.
        for (size_t i = 0; i < c.pauses.size(); ++i)
            got.push_back(pause = CQELEnablerWorker::NextPause(pause, c.retry, c.max));
        EXPECT_EQ(got, c.pauses);
    }
}

TEST_F(EnablerWorkerTest, EventsReachTheSiteAndTheResumePointIsKept)
{
    Sim::Stream stream;
    stream.count = 5;
    stream.baseTime = 1000000000;
    m_sim.SetStream(stream);
    Enabler(kHost).SetValue("RecordIDforDB", 10ul);
    Start();
    ASSERT_TRUE(m_site.WaitForLines(5));
    // The worker writes this value without signalling anyone, so it has to be polled.
    EXPECT_TRUE(PollUntil([&] { return EnablerNumber(kHost, "Connected") == 2; }));
    auto calls = m_reformatter.Calls();
    ASSERT_EQ(calls.size(), 5u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.messageId, 50001);  // a class of its own goes as a threshold
        EXPECT_EQ(call.Value("Class"), "QXP_EVENT");
        EXPECT_EQ(call.Value("Source"), "NET1");
        EXPECT_EQ(call.Value("EventEnablementHost"), kHost);
        EXPECT_EQ(call.source, kHost);
    }
    auto hs = m_sim.Handshakes();
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_TRUE(hs[0].valid) << hs[0].problem;
    EXPECT_EQ(hs[0].clientKind, 255u);
    // No event time has been saved for this enabler yet, so the first handshake asks from 0.
    EXPECT_EQ(hs[0].resumePoint, 0u);

    m_enqueuer.reset();  // stopped while connected
    EXPECT_EQ(EnablerNumber(kHost, "Connected"), 5);
    // Five events from the base time 1000000000 end at 1000000004, the time of the last one.
    EXPECT_EQ(EnablerNumber(kHost, "EventCacheTime"), 1000000004);
    // Events of this kind take no record number, so the preset 10 is unchanged.
    EXPECT_EQ(EnablerNumber(kHost, "RecordIDforDB"), 10);
    EXPECT_TRUE(Traced("received shutdown notice 2 ") || Traced("received shutdown notice 4 "));
    EXPECT_TRUE(Traced("exiting thread "));

    // A new start resumes from the saved point: the host resends from there.
    Start();
    ASSERT_TRUE(PollUntil([&] { return m_sim.Handshakes().size() == 2; }));
    EXPECT_EQ(m_sim.Handshakes()[1].resumePoint, 1000000004u);
    ASSERT_TRUE(m_site.WaitForLines(6));
}

TEST_F(EnablerWorkerTest, RecordKindsOverTheWire)
{
    Enabler(kHost).SetValue("RecordIDforDB", 10ul);
    auto slotList = [&](const std::string& text) {
        return Event(EEMessage::kType3852, {Item::Text(65000, text)});
    };
    // "ONE:a=1;" gives two calls, one for the name and one for the value 1, and both carry the ID
    // 11. "TWO:" and "THREE:" have no values and give one call each. The QXP_SYS_MONITOR event
    // gives none, which leaves six calls for the six records.
    m_sim.AddScript({Sim::Send(Event(EEMessage::kTypeEvent, {Item::Text(5, "QXP_HEARTBEAT")}, 60)),
                     Sim::Send(Event(EEMessage::kTypeEvent, {Item::Text(5, "QXP_SYS_MONITOR")})),
                     Sim::Send(slotList("ONE:a=1;")), Sim::Send(slotList("TWO:")), Sim::Send(slotList("THREE:")),
                     Sim::Send(Event(EEMessage::kType3852, {Item::Text(46, "inst"), Item::Text(38, "probe")}))});
    Start();
    ASSERT_TRUE(m_reformatter.WaitForCalls(6));
    auto calls = m_reformatter.Calls();
    std::vector<std::pair<LONG, std::string>> got;
    // Each message id is reduced to the value that tells its calls apart: value and ID for 50002,
    // the interval for 50000, the probe name for the rest.
    for (const auto& c : calls)
        got.emplace_back(c.messageId, c.messageId == 50002 ? c.Value("Value") + "/" + c.Value("ID")
                                                           : c.Value(c.messageId == 50000 ? "HBInterval" : "ProbeName"));
    // IDs count on from the stored 10, one per slot list: 11, 12, 13. The empty text for 50003
    // means ProbeName was passed but empty; a missing name would read "<no ProbeName>".
    const std::vector<std::pair<LONG, std::string>> expected = {
        {50000, "60"}, {50002, "ONE/11"}, {50002, "1/11"}, {50002, "TWO/12"}, {50002, "THREE/13"}, {50003, ""}};
    EXPECT_EQ(got, expected);
    m_enqueuer.reset();
    EXPECT_EQ(EnablerNumber(kHost, "RecordIDforDB"), 13);
}

TEST_F(EnablerWorkerTest, AClosedConnectionStartsANewCycleFromTheLastEvent)
{
    // Each script serves one connection, so the second event can arrive only after the worker has
    // connected again.
    m_sim.AddScript({Sim::Send(Threshold("first", 2000)), Sim::CloseNow()});
    m_sim.AddScript({Sim::Send(Threshold("second", 3000))});
    Start();
    ASSERT_TRUE(m_site.WaitForLines(2));
    auto hs = m_sim.Handshakes();
    ASSERT_EQ(hs.size(), 2u);
    EXPECT_EQ(hs[0].resumePoint, 0u);
    EXPECT_EQ(hs[1].resumePoint, 2000u);  // saved when the connection broke
    EXPECT_EQ(m_reformatter.Calls()[1].Value("ProbeName"), "second");
    // Still 2000 although the event of 3000 has arrived: the time is saved when a connection ends,
    // not with each event.
    EXPECT_EQ(EnablerNumber(kHost, "EventCacheTime"), 2000);
}

TEST_F(EnablerWorkerTest, AnEnablerDisabledMeanwhileEndsAtTheNextCycle)
{
    // The long pause keeps the connection up, so no new cycle begins before the setting is
    // changed.
    m_sim.AddScript({Sim::Send(Threshold("only", 2000)), Sim::PauseFor(60000)});
    Start();
    ASSERT_TRUE(m_site.WaitForLines(1));
    // Must be written before the host stops, or the worker could start its next cycle while still
    // enabled.
    Enabler(kHost).SetValue("Enabled", 0ul);
    m_sim.Stop();  // the host goes away: the worker begins a new cycle
    ASSERT_TRUE(PollUntil([&] { return Traced("exiting thread "); }));
    EXPECT_EQ(EnablerNumber(kHost, "Connected"), 5);
    EXPECT_EQ(EnablerNumber(kHost, "EventCacheTime"), 2000);
    // No notice is traced because nobody asked the worker to stop; it ended by itself.
    EXPECT_FALSE(Traced("received shutdown notice 1 "));
    EXPECT_FALSE(Traced("received shutdown notice 2 "));
}

TEST_F(EnablerWorkerTest, FailedAttemptsAreRepeatedUntilTheHostAnswers)
{
    m_sim.Stop();  // nobody listens on the port for now
    // A retry time of 0 keeps the pause at 0, so the worker reaches the restarted host soon.
    Enabler(kHost).SetValue("RetryTime", 0ul);
    m_sim.AddScript({Sim::Send(Threshold("late", 2000))});
    Start();
    ASSERT_TRUE(PollUntil([&] { return EnablerNumber(kHost, "Connected") == 1; }));
    // The same port is needed again, since the enabler's key still names it.
    ASSERT_EQ(m_sim.Start(m_port), m_port);
    ASSERT_TRUE(m_site.WaitForLines(1));
    EXPECT_EQ(EnablerNumber(kHost, "Connected"), 2);
}

TEST_F(EnablerWorkerTest, AStopCutsThePauseBetweenAttemptsShort)
{
    m_sim.Stop();
    Enabler(kHost).SetValue("RetryTime", 600ul);
    Start();
    ASSERT_TRUE(PollUntil([&] { return EnablerNumber(kHost, "Connected") == 1; }));
    m_enqueuer.reset();  // would wait ten minutes if the pause were slept in one piece
    EXPECT_EQ(EnablerNumber(kHost, "Connected"), 5);
    EXPECT_TRUE(Traced("received shutdown notice 1 "));
}

TEST_F(EnablerWorkerTest, ASiteReplacedWhileInUseLivesUntilItsCallReturns)
{
    m_sim.AddScript({Sim::Send(Threshold("to the first site", 2000)), Sim::PauseFor(60000)});
    HoldingSite first;
    Start(&first);
    {
        std::unique_lock<std::mutex> lock(first.gate);
        // The predicate covers a worker that got into the call before this wait began.
        ASSERT_TRUE(first.opened.wait_for(lock, 10s, [&] { return first.entered; }));
    }
    RecordingSite second;
    EXPECT_EQ(m_enqueuer->Initialize(&second, KeyText()), S_OK);
    EXPECT_EQ(m_enqueuer->CurrentSite().get(), &second);
    // The enqueuer has already dropped its own reference, so the worker's alone keeps the first
    // site in use during the call.
    EXPECT_EQ(first.refs, 2u);  // the test's and the calling worker's
    {
        std::lock_guard<std::mutex> lock(first.gate);
        first.released = true;
        first.opened.notify_all();
    }
    ASSERT_TRUE(first.WaitForLines(1));
    // The line is recorded inside the call, but the worker lets go of the site after it returns,
    // so the count may drop a little later.
    EXPECT_TRUE(PollUntil([&] { return first.refs == 1u; }));
    EXPECT_EQ(m_sim.Handshakes().size(), 1u);  // nothing else was started
    // The second site is a local variable, so the enqueuer must be gone before the test returns
    // and cannot wait for TearDown().
    m_enqueuer.reset();
    EXPECT_EQ(second.refs, 1u);
}
