/*
 * Runs EEClient over loopback TCP against a scripted EEHostSimulator and checks the handshake,
 * message framing, waiting and connection errors. A script is queued before the client connects,
 * and the client then pulls events with Receive(), which answers 1 for an event, 0 when none came
 * and -1 when the host has closed. After a 1 the event is read through CurrentRecord() and its
 * time through GetLastEventTime().
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "EEClient.h"
#include "EEHostSimulator.h"
#include "EEMessage.h"
#include "TestBytes.h"
#include "TestKeys.h"

using namespace EEMessage;
using Sim = EEHostSimulator;

namespace {

class EEClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_port = m_sim.Start();
        ASSERT_NE(m_port, 0);
    }
    // The number n comes back twice: as the text "E<n>" under tag 65 and as the time 1000 + n, so
    // Ev(2) must read as "E2" at 1002.
    std::vector<uint8_t> Ev(int n) { return m_sim.Event("NET1", "E" + std::to_string(n), 1000 + n); }

    Sim m_sim{TestKeys()};
    uint16_t m_port = 0;
};
}

TEST_F(EEClientTest, HandshakeCarriesResumePointAndClientKind)
{
    for (uint32_t kind : {kListenerKind, kEnqueuerKind}) {
        m_sim.AddScript({Sim::CloseNow()});
        // Adding the kind makes the two resume points differ, so a handshake that mixed up kind
        // and resume point would show.
        EEClient c(4242 + kind, TestKeys());
        ASSERT_TRUE(c.Connect("127.0.0.1", m_port, kind)) << c.LastErrorText();
        EXPECT_EQ(c.RemoteAddressText(), "127.0.0.1");
        EXPECT_EQ(c.LocalAddressText(), "127.0.0.1");
        c.SetWaitMilliseconds(2000);
        EXPECT_EQ(c.Receive(), -1);  // the host closed
    }
    auto hs = m_sim.Handshakes();
    ASSERT_EQ(hs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(hs[i].valid) << hs[i].problem;
        EXPECT_EQ(hs[i].clientKind, i == 0 ? kListenerKind : kEnqueuerKind);
        EXPECT_EQ(hs[i].resumePoint, 4242 + hs[i].clientKind);
    }
}

TEST_F(EEClientTest, FramingDeliversWholeEventsAndSkipsBadMessages)
{
    auto badMarker = Ev(1);
    // The flip hits the marker at offsets 2 and 3 but leaves the length in front of it right, so
    // the client can still step over the message.
    badMarker[3] ^= 0xFF;
    auto badVersion = Build(kTypeEvent, 0, {Item::Text(65, "VVVV")});
    // The version at offset 6 is changed before enciphering; otherwise the cipher, not the
    // version, could be what fails.
    Put16(&badVersion[6], 2);
    badVersion = m_sim.Encipher(badVersion);
    auto malformed = Build(kTypeEvent, 0, {Item::Text(65, "MMMM")});
    malformed.back() = 'x';  // the text loses its terminator
    malformed = m_sim.Encipher(malformed);
    // The length 40000 is true and the marker is right, so the size alone is what the client must
    // refuse.
    std::vector<uint8_t> tooLong(40000, 0xAB);
    Put16(tooLong.data(), 40000);
    Put16(tooLong.data() + 2, kMarker);
    const std::vector<uint8_t> tinyLength = {0x00, 0x10, 0x10, 0x40};
    auto ack = m_sim.Encipher(Build(kTypeAck, 0, {}));

    struct Case {
        const char* what;
        std::vector<Sim::Step> script;
        std::vector<std::string> texts;
        uint64_t bad;
    };
    // The second argument of Send is the size of each write. In the last case 40000 bytes go out
    // in writes of 7000, so the sixth write carries the last 5000 bytes of the bad message
    // together with the start of E2; the client must stop discarding exactly there. The pause
    // after the tiny length keeps E2 out of the buffer that is dropped.
    const std::vector<Case> cases = {
        {"two events in one write", {Sim::Send(Cat({Ev(1), Ev(2)}))}, {"E1", "E2"}, 0},
        {"one byte per write", {Sim::Send(Ev(3), 1, 1)}, {"E3"}, 0},
        {"header in pieces of two", {Sim::Send(Cat({Ev(4), Ev(5)}), 2, 1)}, {"E4", "E5"}, 0},
        {"a write ending inside the next event", {Sim::Send(Cat({Ev(6), Ev(7)}), Ev(6).size() + 10, 20)},
         {"E6", "E7"}, 0},
        {"bad marker skipped, next parsed", {Sim::Send(Cat({badMarker, Ev(2)}))}, {"E2"}, 1},
        {"bad version skipped", {Sim::Send(Cat({badVersion, Ev(2)}))}, {"E2"}, 1},
        {"text without terminator skipped", {Sim::Send(Cat({malformed, Ev(2)}))}, {"E2"}, 1},
        {"acknowledgement delivers nothing", {Sim::Send(Cat({ack, Ev(2)}))}, {"E2"}, 0},
        {"length below the header drops the buffer",
         {Sim::Send(tinyLength), Sim::PauseFor(50), Sim::Send(Ev(2))}, {"E2"}, 1},
        {"length above the buffer is read past", {Sim::Send(Cat({tooLong, Ev(2)}), 7000, 1)}, {"E2"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_sim.AddScript(c.script);
        EEClient client(0, TestKeys());
        ASSERT_TRUE(client.Connect("127.0.0.1", m_port, kListenerKind));
        client.SetWaitMilliseconds(3000);
        std::vector<std::string> got;
        while (got.size() < c.texts.size()) {
            // Each call must return 1, so a bad message or an acknowledgement has to be passed
            // over inside the call that goes on to deliver the next event.
            int r = client.Receive();
            ASSERT_EQ(r, 1) << client.LastErrorText();
            const char* t = client.CurrentRecord()->Value(65);
            got.push_back(t ? t : "");
            EXPECT_TRUE(client.LastErrorText().empty());
            EXPECT_EQ(client.GetLastEventTime(), client.CurrentRecord()->EventTime());
        }
        EXPECT_EQ(got, c.texts);
        EXPECT_EQ(client.BadMessages(), c.bad);
        // Nothing may be left over: a remainder here would mean the skipping lost its place in the
        // stream.
        EXPECT_FALSE(client.HasPending());
    }
}

TEST_F(EEClientTest, PendingEventIsDeliveredWithoutWaitingAndKeepsItsOwnTime)
{
    // One write for both events lets the second already lie in the buffer when the first is
    // delivered; HasPending() below confirms it.
    m_sim.AddScript({Sim::Send(Cat({Ev(1), Ev(2)}))});
    EEClient c(0, TestKeys());
    ASSERT_TRUE(c.Connect("127.0.0.1", m_port, kListenerKind));
    c.SetWaitMilliseconds(3000);
    ASSERT_EQ(c.Receive(), 1);
    EXPECT_EQ(c.GetLastEventTime(), 1001u);
    ASSERT_TRUE(c.HasPending());
    c.SetWaitMilliseconds(0);  // no wait at all: the second must come from the buffer
    ASSERT_EQ(c.Receive(), 1);
    EXPECT_EQ(c.GetLastEventTime(), 1002u);
    EXPECT_EQ(c.Receive(), 0);
}

TEST_F(EEClientTest, WaitsAreBoundedAndCanBeEnded)
{
    const auto ev = Ev(1);
    // Thirty bytes are less than a whole message, and the long pause keeps the connection open, so
    // Receive() has to end by its own time limit and not by a close.
    m_sim.AddScript({Sim::Send(std::vector<uint8_t>(ev.begin(), ev.begin() + 30)), Sim::PauseFor(20000)});
    EEClient c(77, TestKeys());
    ASSERT_TRUE(c.Connect("127.0.0.1", m_port, kListenerKind));
    c.SetWaitMilliseconds(100);
    EXPECT_EQ(c.Receive(), 0);  // a partial message, then silence
    // Without a delivered event the last event time stays at the resume point given to the
    // constructor.
    EXPECT_EQ(c.GetLastEventTime(), 77u);

    int wake = eventfd(0, EFD_CLOEXEC);
    c.SetWakeFd(wake);
    c.SetWaitMilliseconds(20000);
    uint64_t one = 1;
    // The wake event is signalled before Receive() starts, so no second thread is needed.
    // Returning well under the 20 seconds shows that the descriptor ended the wait.
    ASSERT_EQ(write(wake, &one, sizeof one), 8);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(c.Receive(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    close(wake);
}

TEST_F(EEClientTest, ConnectFailuresAreReported)
{
    // A port nobody listens on: take one, then free it.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system choose a free one, getsockname() reads the number back, and
    // closing the socket leaves it without a listener.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
    close(s);
    EEClient c(0, TestKeys());
    EXPECT_FALSE(c.Connect("127.0.0.1", ntohs(sa.sin_port), kListenerKind));
    // rfind() with position 0 tests for a prefix; the rest of the text may vary with the system.
    EXPECT_EQ(c.LastErrorText().rfind("WSAConnect() failed: ", 0), 0u) << c.LastErrorText();
    EXPECT_EQ(c.Receive(), 0);
    uint8_t msg[kHandshakeSize] = {};
    EXPECT_FALSE(c.Send(msg, sizeof msg));
}

TEST(EEClientPort, PortZeroMeansTheStandardPort)
{
    Sim sim(TestKeys());
    // The standard port may be in use by something else, which says nothing about the client, so
    // the test is skipped and not failed.
    if (sim.Start(kDefaultPort) == 0)
        GTEST_SKIP() << "port 4030 is taken on this machine";
    sim.AddScript({Sim::CloseNow()});
    EEClient c(0, TestKeys());
    ASSERT_TRUE(c.Connect("127.0.0.1", 0, kListenerKind));
    c.SetWaitMilliseconds(2000);
    EXPECT_EQ(c.Receive(), -1);
    EXPECT_EQ(sim.Connections(), 1u);
}
