// The request-server client with the console's settings as shipped (wait
// time 3000 ms, retries until the server answers, the call time-out not
// set) and its link watched, as a logged-in session has it, against a peer
// of the request-server interface that takes the connection and the bind:
// one that never answers a call gives the call up within seconds, as a
// server that cannot be reached; one that answers the probe at once lets a
// call that takes longer than that finish.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "EchoInterface.h"
#include "ReqSvrClient.h"
#include "RpcStatus.h"
#include "RpcTestSupport.h"
#include "ServerBase.h"

namespace {

using namespace std::chrono_literals;

// The settings the console makes its request-server client with when the
// registry and the command line name none.
constexpr uint32_t kShippedWaitTime = 3000;
constexpr uint32_t kShippedMaxRetries = 0xFFFFFFFF;

// A request server's stand-in: the probe (Alive) answers at once unless the
// peer hangs; DeleteObj answers after `slow`, or never while the peer hangs.
class Peer {
public:
    Peer(const char* endpoint, bool hangs, std::chrono::milliseconds slow) : m_hangs(hangs), m_slow(slow)
    {
        RpcInterface i{ReqSvrClient::Interface(), "reqsvr", {}};
        i.operations.resize(ReqSvrClient::OpCount, [this](NdrReader&, NdrWriter& out, RpcCallContext&) { answer(out); });
        i.operations[ReqSvrClient::OpAlive] = [this](NdrReader&, NdrWriter& out, RpcCallContext&) {
            if (m_hangs) m_gate.pass();
            answer(out);
        };
        i.operations[ReqSvrClient::OpDeleteObj] = [this](NdrReader&, NdrWriter& out, RpcCallContext&) {
            if (m_hangs) m_gate.pass();
            std::this_thread::sleep_for(m_slow);
            answer(out);
        };
        EXPECT_TRUE(m_server.Create("ReqSvr", nullptr));
        EXPECT_TRUE(m_server.AddProtocol(RpcBindingString::kLocal, endpoint, 20));
        EXPECT_TRUE(m_server.AddInterface(std::move(i)));
        EXPECT_TRUE(m_server.Run(1, 20, 1));
    }
    ~Peer()
    {
        m_gate.release();
        m_server.Stop();
    }

private:
    static void answer(NdrWriter& out) { out.param([&] { out.u16(0); }); }

    bool m_hangs;
    std::chrono::milliseconds m_slow;
    echo::Gate m_gate;
    ServerBase m_server;
};

struct LinkTold {
    std::mutex m;
    std::vector<ReqSvrClient::LinkEvent> events;
};

TEST(ReqSvrLink, WithTheShippedSettingsACallToAServerThatNeverAnswersEndsInSecondsAndALongCallToALiveOneFinishes)
{
    rpctest::RuntimeDir dir;
    struct Case {
        const char* what;
        const char* endpoint;
        bool hangs;
        std::chrono::milliseconds slow;
        tagQEL_RET result;
        bool lost;  // the link was told lost
    };
    const Case cases[] = {
        {"a peer that never answers", "hung-peer", true, 0ms, QEL_RET_FAILED, true},
        // Longer than a hung call is held.
        {"a live peer with a long call", "busy-peer", false, 8000ms, QEL_RET_SUCCESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Peer peer(c.endpoint, c.hangs, c.slow);
        LinkTold told;
        {
            ReqSvrClient client(nullptr, nullptr, "ncalrpc", 0, kShippedWaitTime, kShippedMaxRetries);
            client.SetEndpoint(c.endpoint);
            // The connection and the bind go through; only calls hang.
            ASSERT_TRUE(client.initialize()) << client.LastError();
            client.KeepLink([&](ReqSvrClient::LinkEvent e, const QELString&) {
                std::lock_guard lock(told.m);
                told.events.push_back(e);
                return true;
            });
            tagSTRUCT_OBJID id{1, 20};
            const auto start = std::chrono::steady_clock::now();
            auto call = std::async(std::launch::async, [&] {
                const tagQEL_RET r = client.DeleteObj(&id);
                return std::make_tuple(r, ReqSvrClient::LastReason(), ReqSvrClient::LastCallUnreached());
            });
            ASSERT_EQ(call.wait_for(70s), std::future_status::ready);
            const auto [result, reason, unreached] = call.get();
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(result, c.result) << reason;
            if (c.hangs) {
                EXPECT_LT(took, 6s);
                EXPECT_EQ(reason.rfind("The request server cannot be reached: ", 0), 0u) << reason;
                EXPECT_TRUE(unreached);
                // Later calls fail at once while the server stays silent.
                const auto again = std::chrono::steady_clock::now();
                EXPECT_EQ(client.DeleteObj(&id), QEL_RET_FAILED);
                EXPECT_LT(std::chrono::steady_clock::now() - again, 1s);
                EXPECT_FALSE(client.LinkUp());
            } else {
                EXPECT_GE(took, c.slow);
                EXPECT_TRUE(client.LinkUp());
            }
        }
        std::lock_guard lock(told.m);
        EXPECT_EQ(!told.events.empty() && told.events.front() == ReqSvrClient::LinkEvent::Lost, c.lost);
    }
}

}  // namespace
