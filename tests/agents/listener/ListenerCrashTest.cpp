#include "ListenerHarness.h"
#include "ZRNClient.h"

#include <random>
#include <set>

// The host streams 20,000 numbered events while the service is killed with
// SIGKILL at random moments and started again. Afterwards every number is in
// the queue; numbers come twice only where the host resent from a resume
// point the service had saved, and a crash costs at most one commit group
// resent: the resume point is saved with every commit.
class ListenerCrash : public ListenerHarness {};

TEST_F(ListenerCrash, NoEventIsLostAcrossKills)
{
    constexpr uint32_t kEvents = 20000;
    constexpr uint32_t kBase = 1000000000;
    Configure({{"alpha", "NET1"}}, 1000000);
    EEHostSimulator::Stream s;
    s.count = kEvents;
    s.baseTime = kBase;
    s.netid = "NET1";
    s.perWrite = 40;
    m_sim.SetStream(s);

    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> pause(50, 400);
    Start();
    for (int kill_ = 0; kill_ < 8; ++kill_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        Start();
    }
    auto numbers = [&] {
        std::vector<uint32_t> out;
        for (const std::string& r : Records("alpha"))
            out.push_back(uint32_t(std::stoul(SlotValue(r))));
        return out;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            auto n = numbers();
            return std::set<uint32_t>(n.begin(), n.end()).size() == kEvents;
        },
        25))
        << "distinct numbers queued: " << [&] {
               auto n = numbers();
               return std::set<uint32_t>(n.begin(), n.end()).size();
           }();
    ASSERT_EQ(StopService(), 0);

    // Every connection starts where its handshake's resume point says, and
    // saved resume points never go back.
    std::set<uint32_t> starts{0};
    uint32_t lastResume = 0;
    for (const auto& h : m_sim.Handshakes()) {
        // A client killed between connecting and its handshake sends none.
        if (!h.valid && h.problem == "closed during the handshake")
            continue;
        ASSERT_TRUE(h.valid) << h.problem;
        EXPECT_GE(h.resumePoint, lastResume);
        lastResume = h.resumePoint;
        if (h.resumePoint)
            starts.insert(h.resumePoint - kBase);
    }
    // In the queue: runs of consecutive numbers; a new run begins at a resume
    // point, never beyond the highest number queued before it (no gap), and
    // repeats at most one commit group and the event at the resume point,
    // which the host sends again.
    constexpr uint32_t kMostResent = ZRNClient::kMaxGroupEvents + 1;
    std::vector<uint32_t> n = numbers();
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.front(), 0u);
    uint32_t highest = n.front();
    for (size_t i = 1; i < n.size(); ++i) {
        if (n[i] == n[i - 1] + 1) {
            highest = std::max(highest, n[i]);
            continue;
        }
        EXPECT_LE(n[i], highest + 1) << "gap before position " << i;
        EXPECT_TRUE(starts.count(n[i])) << "run at " << i << " starts at " << n[i] << ", not at a resume point";
        EXPECT_LE(highest + 1 - n[i], kMostResent) << "run at " << i << " resends from " << n[i] << " after "
                                                   << highest << " was queued";
        highest = std::max(highest, n[i]);
    }
    EXPECT_EQ(highest, kEvents - 1);
    RecordProperty("connections", int(m_sim.Handshakes().size()));
    RecordProperty("duplicates", int(n.size() - kEvents));
}
