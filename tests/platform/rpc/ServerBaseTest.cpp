/*
 * Runs a real RPC server inside the test process and checks it through client handles, hand-built
 * PDUs on raw sockets and a separate client program. The fixture starts an echo interface on a
 * local and a TCP endpoint; tests then ask for the binding string and connect to it. Operation 0
 * adds one, operation 1 reverses bytes and sums them, and operation 2 stays inside a shared gate
 * until the test releases it, which is how calls are held in flight. Limits, protocols and
 * interfaces are set before Run. The last test swaps roles and puts the client in front of a
 * hand-written slow server.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "EchoInterface.h"
#include "QELRPCClient.h"
#include "RpcBindingHandle.h"
#include "RpcStatus.h"
#include "RpcTestSupport.h"
#include "ServerBase.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const char* const kProtocols[] = {RpcBindingString::kLocal, RpcBindingString::kTcp};

// Each test gets its own runtime directory, gate and server. The server is only constructed here,
// so a test can set limits, add interfaces or skip start() and configure it by hand.
class ServerBaseTest : public ::testing::Test {
protected:
    // A server of the echo interface on both protocols, `maxCalls` at once.
    void start(unsigned maxCalls = 20, RpcServerLimits limits = {})
    {
        // Limits, endpoints and interfaces are in place before Run. The final 1 makes Run return
        // while the server goes on serving; with 0 it blocks until Stop. A failed ASSERT leaves
        // start() but not the test that called it.
        server.SetLimits(limits);
        ASSERT_TRUE(server.Create("Echo", nullptr));
        ASSERT_TRUE(server.AddProtocol(RpcBindingString::kLocal, nullptr, maxCalls));
        ASSERT_TRUE(server.AddProtocol(RpcBindingString::kTcp, nullptr, maxCalls));
        ASSERT_TRUE(server.AddInterface(echo::makeInterface(&gate)));
        ASSERT_TRUE(server.Init("/.:/Echo"));
        ASSERT_TRUE(server.Run(1, 1234, 1));
    }
    QELString binding(const char* protseq)
    {
        QELString b;
        EXPECT_TRUE(server.GetBindingString(protseq, b));
        return b;
    }
    // `result` is written only when the call succeeds, so after a failure the caller still sees
    // its own earlier value.
    static uint32_t addOne(RpcBindingHandle& h, int32_t v, int32_t& result)
    {
        NdrWriter in;
        in.param([&] { in.i32(v); });
        RpcReply reply;
        uint32_t st = h.Call(0, in, reply);
        if (st == RpcStatus::Ok) {
            NdrReader r = reply.reader();
            r.param([&] { result = r.i32(); });
        }
        return st;
    }

    // Declaration order matters: the directory must exist and be in the environment before the
    // server creates local endpoints. Destruction runs backwards, so the server goes before the
    // gate its interface points to, and the directory is removed last.
    rpctest::RuntimeDir dir;
    echo::Gate gate;
    ServerBase server;
};

TEST_F(ServerBaseTest, AnswersCallsOverBothProtocolsWithFragmentsBothWays)
{
    start();
    for (const char* ps : kProtocols) {
        QELString b = binding(ps);
        EXPECT_TRUE(b.starts_with(QELString(ps) + ":")) << b;
        // The smallest fragments any peer accepts: 10000 bytes take several both ways.
        RpcBindingHandle h(b, echo::kId, {.maxFragment = 1432});
        int32_t r = 0;
        ASSERT_EQ(addOne(h, 41, r), RpcStatus::Ok) << ps << " " << h.LastError();
        EXPECT_EQ(r, 42);

        std::vector<uint8_t> data(10000);
        // The pattern repeats only every 256 bytes because 7 is odd, so a fragment lost or joined
        // at the wrong offset shows up in the reversed copy. At 1432 bytes a fragment, 10000 bytes
        // need at least seven.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
        NdrWriter in;
        in.param([&] { echo::writeBytes(in, data); });
        RpcReply reply;
        ASSERT_EQ(h.Call(1, in, reply), RpcStatus::Ok) << ps;
        NdrReader out = reply.reader();
        std::vector<uint8_t> rev;
        uint32_t sum = 0;
        out.param([&] { rev = echo::readBytes(out); });
        out.param([&] { sum = out.u32(); });
        EXPECT_EQ(rev, std::vector<uint8_t>(data.rbegin(), data.rend())) << ps;
        EXPECT_EQ(sum, std::accumulate(data.begin(), data.end(), 0u)) << ps;
    }
    EXPECT_EQ(server.NameServiceEntry(), "/.:/Echo");
}

TEST_F(ServerBaseTest, RefusesUnknownInterfacesAndVersionsInTheBind)
{
    start();
    struct Case {
        const char* what;
        RpcSyntaxId id;
        uint32_t status;
    } cases[] = {
        {"unknown UUID", {RpcUuid::fromString("00000000-1111-2222-3333-444444444444"), 1, 0}, RpcStatus::BindRefused},
        {"other major version", {echo::kId.uuid, 2, 0}, RpcStatus::BindRefused},
        {"newer minor version", {echo::kId.uuid, 1, 1}, RpcStatus::BindRefused},
        {"same version", echo::kId, RpcStatus::Ok},
    };
    // Connect() performs the bind without a call, so the refusal is seen on its own. The last case
    // is the control: the same path with the served version must succeed.
    for (const auto& c : cases) {
        RpcBindingHandle h(binding(RpcBindingString::kTcp), c.id);
        EXPECT_EQ(h.Connect(), c.status) << c.what << ": " << h.LastError();
    }
}

TEST_F(ServerBaseTest, FaultsOnBadCallsAndKeepsServing)
{
    start();
    RpcBindingHandle h(binding(RpcBindingString::kLocal), echo::kId);
    struct Case {
        const char* what;
        uint16_t opnum;
        std::vector<uint8_t> stub;
        uint32_t status;
    } cases[] = {
        {"operation number out of range", 7, {}, RpcStatus::OpRangeError},
        {"truncated stub", 0, {1, 2}, RpcStatus::BadStubData},
        {"count larger than the data", 1, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 1, 2, 3}, RpcStatus::BadStubData},
    };
    // The same handle is used throughout, so a good call after each fault shows that the client
    // can carry on. The stubs fail in different ways: two bytes cannot hold the 32-bit argument,
    // and the counts read 65535 in little-endian order with only three bytes behind them.
    for (const auto& c : cases) {
        RpcReply reply;
        EXPECT_EQ(h.Call(c.opnum, c.stub.data(), c.stub.size(), reply), c.status) << c.what;
        int32_t r = 0;
        EXPECT_EQ(addOne(h, 1, r), RpcStatus::Ok) << "after " << c.what;
        EXPECT_EQ(r, 2);
    }
}

TEST_F(ServerBaseTest, ReassemblesRequestFragmentsAtOddBoundariesAndReadsBigEndianSenders)
{
    start();
    RpcSocket s = rpctest::rawConnect(binding(RpcBindingString::kTcp));
    ASSERT_TRUE(rpctest::rawBind(s, echo::kId));
    const std::vector<uint8_t> data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    NdrWriter in;
    in.param([&] { echo::writeBytes(in, data); });
    const auto& stub = in.data();
    std::vector<uint8_t> frames;
    // The cuts give fragments of 1, 3, 5 and 5 bytes and then the rest, so 32-bit values are split
    // across fragments and the server has to join the stub before decoding it.
    const size_t cuts[] = {1, 4, 9, 14, stub.size()};
    size_t from = 0;
    for (size_t to : cuts) {
        // The first piece carries FirstFrag, the final one LastFrag and those between neither.
        // They share call id 2, which ties them to one request.
        uint8_t flags = (from == 0 ? RpcPdu::FirstFrag : 0) | (to == stub.size() ? RpcPdu::LastFrag : 0);
        RpcPdu::encodeRequest(frames, 2, flags, 0, 0, 1, stub.data() + from, to - from);
        from = to;
    }
    // encodeRequest appends to `frames`, so the fragments leave in one write and the server has to
    // find the PDU boundaries from the length in each header.
    ASSERT_TRUE(s.writeAll(frames));
    std::vector<uint8_t> pdu;
    ASSERT_EQ(s.readPdu(pdu, 65535, 2000), RpcSocket::ReadResult::Pdu);
    RpcPdu::Header h = RpcPdu::parseHeader(pdu.data(), pdu.size());
    ASSERT_EQ(h.type, RpcPdu::Response);
    RpcPdu::ResponseBody body = RpcPdu::parseResponse(pdu.data(), h);
    NdrReader out(body.stub, body.stubLength);
    std::vector<uint8_t> rev;
    out.param([&] { rev = echo::readBytes(out); });
    EXPECT_EQ(rev, std::vector<uint8_t>(data.rbegin(), data.rend()));

    // AddOne(0x01020304) from a big-endian sender.
    const std::vector<uint8_t> be{5, 0, 0, 3, 0x00, 0, 0, 0, 0, 28, 0, 0, 0, 0, 0, 3,
                                  0, 0, 0, 4, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04};
    // The 28 bytes are 16 of common header, 8 of request fields and 4 of argument. The fifth byte,
    // 0x00, declares big-endian integers, where 0x10 would mean little-endian; read the wrong way
    // round, the argument would be 0x04030201.
    ASSERT_TRUE(s.writeAll(be));
    ASSERT_EQ(s.readPdu(pdu, 65535, 2000), RpcSocket::ReadResult::Pdu);
    h = RpcPdu::parseHeader(pdu.data(), pdu.size());
    ASSERT_EQ(h.type, RpcPdu::Response);
    body = RpcPdu::parseResponse(pdu.data(), h);
    NdrReader out2(body.stub, body.stubLength);
    // The reader is given no byte order, just as for the earlier reply, so the server has to
    // answer in its usual order and not in the sender's.
    EXPECT_EQ(out2.i32(), 0x01020305);
}

TEST_F(ServerBaseTest, ServesSeveralPresentationContextsOnOneConnection)
{
    // A second interface whose operation 0 answers its argument times two.
    const RpcSyntaxId twiceId{RpcUuid::fromString("7a0c5e2b-1d3f-4a6b-8c9d-0e1f2a3b4c5d"), 2, 3};
    RpcInterface twice{twiceId, "twice", {[](NdrReader& in, NdrWriter& out, RpcCallContext&) {
                           int32_t v = in.i32();
                           out.i32(v * 2);
                       }}};
    // Added before start() calls Create, so the test also relies on Create keeping interfaces that
    // are already there.
    ASSERT_TRUE(server.AddInterface(twice));
    start();
    RpcSocket s = rpctest::rawConnect(binding(RpcBindingString::kLocal));
    std::vector<uint8_t> out, in;

    // Bind: echo as context 0, an unknown interface as context 1.
    RpcPdu::BindBody bind;
    bind.maxXmitFrag = bind.maxRecvFrag = 4280;
    bind.contexts.push_back({0, echo::kId, {NdrTransferSyntax()}});
    bind.contexts.push_back({1, {RpcUuid::fromString("11111111-2222-3333-4444-555555555555"), 1, 0}, {NdrTransferSyntax()}});
    RpcPdu::encodeBind(out, RpcPdu::Bind, 1, bind);
    ASSERT_TRUE(s.writeAll(out));
    ASSERT_EQ(s.readPdu(in, 65535, 2000), RpcSocket::ReadResult::Pdu);
    RpcPdu::Header h = RpcPdu::parseHeader(in.data(), in.size());
    ASSERT_EQ(h.type, RpcPdu::BindAck);
    auto ack = RpcPdu::parseBindAck(in.data(), h);
    // Results come back in the order of the offered contexts. A refused context does not fail the
    // whole bind: the acknowledgement still arrives and context 0 stays usable.
    ASSERT_EQ(ack.results.size(), 2u);
    EXPECT_EQ(ack.results[0].result, RpcPdu::Acceptance);
    EXPECT_EQ(ack.results[1].result, RpcPdu::ProviderRejection);
    EXPECT_EQ(ack.results[1].reason, RpcPdu::AbstractSyntaxNotSupported);

    // Alter context: the second interface as context 2 (an older minor version is served).
    RpcPdu::BindBody alter;
    // The server has version 2.3 and the client asks for 2.1. The same major with a lower minor is
    // accepted, the counterpart to the newer minor version refused in the bind test above.
    alter.contexts.push_back({2, {twiceId.uuid, 2, 1}, {NdrTransferSyntax()}});
    // The encoders append, so the buffer is emptied before each new PDU; otherwise the previous
    // one would be sent again.
    out.clear();
    RpcPdu::encodeBind(out, RpcPdu::AlterContext, 2, alter);
    ASSERT_TRUE(s.writeAll(out));
    ASSERT_EQ(s.readPdu(in, 65535, 2000), RpcSocket::ReadResult::Pdu);
    h = RpcPdu::parseHeader(in.data(), in.size());
    ASSERT_EQ(h.type, RpcPdu::AlterContextResp);
    EXPECT_EQ(RpcPdu::parseBindAck(in.data(), h).results.at(0).result, RpcPdu::Acceptance);

    struct Case {
        uint16_t context;
        int32_t arg;
        bool fault;
        // The requests all use operation 0, so the context id alone selects the interface: 20
        // gives 21 through context 0 and 40 through context 2. Context 1 was refused and 7 was
        // never offered, and both must give the same fault.
        int32_t answer;
    } cases[] = {{0, 20, false, 21}, {2, 20, false, 40}, {1, 20, true, 0}, {7, 20, true, 0}};
    // Ids 1 and 2 were used by the bind and the alter context. The counter moves on in the
    // comparison below, after the reply's id has been checked against the request's.
    uint32_t callId = 3;
    for (const auto& c : cases) {
        out.clear();
        NdrWriter stub;
        stub.i32(c.arg);
        RpcPdu::encodeRequest(out, callId, RpcPdu::FirstFrag | RpcPdu::LastFrag, 4, c.context, 0,
                              stub.data().data(), stub.size());
        ASSERT_TRUE(s.writeAll(out));
        ASSERT_EQ(s.readPdu(in, 65535, 2000), RpcSocket::ReadResult::Pdu);
        h = RpcPdu::parseHeader(in.data(), in.size());
        EXPECT_EQ(h.callId, callId++);
        if (c.fault) {
            ASSERT_EQ(h.type, RpcPdu::Fault) << "context " << c.context;
            EXPECT_EQ(RpcPdu::parseFault(in.data(), h).status, RpcStatus::UnknownInterface);
        } else {
            ASSERT_EQ(h.type, RpcPdu::Response) << "context " << c.context;
            auto body = RpcPdu::parseResponse(in.data(), h);
            NdrReader r(body.stub, body.stubLength);
            EXPECT_EQ(r.i32(), c.answer) << "context " << c.context;
        }
    }
}

TEST_F(ServerBaseTest, RunsCallsConcurrentlyUpToTheCallLimit)
{
    start(4);
    std::vector<std::future<uint32_t>> calls;
    for (int i = 0; i < 6; ++i) {
        // Each call has a handle and connection of its own, so what holds back the fifth and sixth
        // is the server's call limit and not a shared connection.
        calls.push_back(std::async(std::launch::async, [this] {
            RpcBindingHandle h(binding(RpcBindingString::kTcp), echo::kId);
            RpcReply reply;
            return h.Call(2, nullptr, 0, reply);
        }));
    }
    ASSERT_TRUE(gate.waitInside(4));
    std::this_thread::sleep_for(50ms);  // a fifth call would have entered by now
    // The peak has to be read before the release. Afterwards the two waiting calls get their turn,
    // and `finished` reaches 6 because calls over the limit are delayed, not refused.
    EXPECT_EQ(gate.peak, 4);
    gate.release();
    for (auto& c : calls) EXPECT_EQ(c.get(), RpcStatus::Ok);
    EXPECT_EQ(gate.finished, 6);
}

TEST_F(ServerBaseTest, StopWaitsForCallsInFlight)
{
    start();
    std::vector<std::future<uint32_t>> calls;
    for (const char* ps : kProtocols) {
        calls.push_back(std::async(std::launch::async, [this, ps] {
            RpcBindingHandle h(binding(ps), echo::kId);
            RpcReply reply;
            return h.Call(2, nullptr, 0, reply);
        }));
    }
    ASSERT_TRUE(gate.waitInside(2));
    // Taken while the server still runs, because the string is needed for the attempt after Stop.
    QELString local = binding(RpcBindingString::kLocal);
    auto stopped = std::async(std::launch::async, [this] { return server.Stop(); });
    // A timeout here is the wanted outcome: Stop must still be blocked by the two held calls. Once
    // the gate opens, both clients must get their replies before the connections go away.
    EXPECT_EQ(stopped.wait_for(100ms), std::future_status::timeout);
    gate.release();
    EXPECT_TRUE(stopped.get());
    for (auto& c : calls) EXPECT_EQ(c.get(), RpcStatus::Ok);
    EXPECT_FALSE(server.IsRunning());
    // With the server gone nobody accepts on the old endpoint, so the handle reports a
    // communication failure; the short wait time keeps its attempts brief.
    RpcBindingHandle late(local, echo::kId, {.waitTimeMs = 10});
    int32_t r = 0;
    EXPECT_EQ(addOne(late, 1, r), RpcStatus::CommFailure);
}

TEST_F(ServerBaseTest, RunWithoutDontWaitServesUntilStopped)
{
    // start() is not used because it makes Run return at once. The endpoint belongs to the server
    // from AddProtocol on, so the binding string can be asked for even if the other thread has not
    // entered Run yet.
    ASSERT_TRUE(server.AddProtocol(RpcBindingString::kLocal, nullptr, 20));
    ASSERT_TRUE(server.AddInterface(echo::makeInterface()));
    auto running = std::async(std::launch::async, [this] { return server.Run(20, 1234, 0); });
    RpcBindingHandle h(binding(RpcBindingString::kLocal), echo::kId);
    int32_t r = 0;
    EXPECT_EQ(addOne(h, 1, r), RpcStatus::Ok);  // served while Run waits
    EXPECT_EQ(running.wait_for(50ms), std::future_status::timeout);
    // Stop, called from this thread, is what lets the blocked Run return, and Run reports true for
    // such an orderly end.
    EXPECT_TRUE(server.Stop());
    EXPECT_TRUE(running.get());

    ServerBase empty;
    EXPECT_FALSE(empty.Run(1, 1, 1)) << "no protocol to serve";
}

TEST_F(ServerBaseTest, EnforcesCallSizeIdleTimeAndConnectionLimits)
{
    RpcServerLimits limits;
    limits.maxCallBytes = 4096;
    limits.idleTimeoutMs = 100;
    limits.maxConnections = 2;
    start(20, limits);
    QELString b = binding(RpcBindingString::kTcp);

    RpcBindingHandle big(b, echo::kId);
    NdrWriter in;
    // 5000 bytes of data exceed the 4096 allowed for a call, and the client must learn of it
    // through a status and not through a wrong answer.
    in.param([&] { echo::writeBytes(in, std::vector<uint8_t>(5000, 1)); });
    RpcReply reply;
    EXPECT_EQ(big.Call(1, in, reply), RpcStatus::RemoteNoMemory);

    // An idle connection is closed by the server; the next call connects again.
    RpcBindingHandle idle(b, echo::kId);
    int32_t r = 0;
    ASSERT_EQ(addOne(idle, 1, r), RpcStatus::Ok);
    // Three times the idle limit, so the server has had time to close the connection. The client
    // must notice this inside the next call and reconnect without showing an error.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(addOne(idle, 2, r), RpcStatus::Ok);
    EXPECT_EQ(r, 3);
    idle.Close();
    // Only two connections are allowed, so leftovers of the earlier steps would take the slots
    // meant for the held calls. The wait is bounded at 200 steps of 5 ms, about one second.
    for (int i = 0; i < 200 && server.ConnectionCount() > 0; ++i) std::this_thread::sleep_for(5ms);

    // Two connections held open inside calls; a third is closed at once.
    std::vector<std::future<uint32_t>> held;
    for (int i = 0; i < 2; ++i)
        held.push_back(std::async(std::launch::async, [&] {
            RpcBindingHandle h(b, echo::kId);
            RpcReply rr;
            return h.Call(2, nullptr, 0, rr);
        }));
    ASSERT_TRUE(gate.waitInside(2));
    RpcBindingHandle third(b, echo::kId, {.waitTimeMs = 500});
    EXPECT_EQ(third.Connect(), RpcStatus::CommFailure);
    gate.release();
    for (auto& h : held) EXPECT_EQ(h.get(), RpcStatus::Ok);
}

// A TCP connection to the server's port from the loopback address `source`
// (any 127.x.y.z), so that tests can play peers of several addresses.
RpcSocket connectFrom(const char* source, const QELString& binding)
{
    auto b = RpcBindingString::parse(binding);
    if (!b) return {};
    RpcSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in from{};
    // The port stays zero, so the kernel picks a free one. Binding before connect is what fixes
    // the source address; otherwise the kernel would choose it, and the per-address limits could
    // not be tested.
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(std::stoi(b->endpoint)));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(s.fd(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return {};
    return s;
}

// True when the server closes `s` within `ms` (the peer reads the end).
bool closedByServer(RpcSocket& s, int ms)
{
    std::vector<uint8_t> pdu;
    // Running out of time and receiving a PDU both count as not closed, so false means only that
    // no end of stream was seen within `ms`.
    return s.readPdu(pdu, 65535, ms) == RpcSocket::ReadResult::Closed;
}

TEST_F(ServerBaseTest, IdleConnectionsThatNeverBindLockNobodyOut)
{
    RpcServerLimits limits;  // the usual limits, but for a shorter wait for the bind
    limits.bindTimeoutMs = 500;
    start(20, limits);
    const QELString tcp = binding(RpcBindingString::kTcp);

    // A local process opens 300 connections and sends nothing.
    std::vector<RpcSocket> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(connectFrom("127.0.0.2", tcp));
        // Even connections over the limit are valid here, because the kernel completes the TCP
        // handshake before the server decides whether to keep them. Their refusal shows up later
        // as a close.
        ASSERT_TRUE(idle.back().valid()) << i;
    }
    // Clients over both protocols are served meanwhile.
    for (const char* ps : kProtocols) {
        RpcBindingHandle h(binding(ps), echo::kId);
        int32_t r = 0;
        EXPECT_EQ(addOne(h, 1, r), RpcStatus::Ok) << ps << " " << h.LastError();
    }
    // The idle connections are closed once their time to bind is up (those
    // over the peer's limit at once), and their address is served again.
    const auto deadline = std::chrono::steady_clock::now() + 2000ms;
    size_t open = 0;
    for (auto& s : idle) {
        // One deadline is shared by the 300 sockets, so the loop cannot take 300 times two
        // seconds. Once it has passed, the remaining time is negative and is clamped to zero
        // before it goes to readPdu.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!closedByServer(s, std::max<int>(0, static_cast<int>(left.count())))) ++open;
    }
    EXPECT_EQ(open, 0u) << "idle connections still open after 2 s";
    RpcSocket again = connectFrom("127.0.0.2", tcp);
    EXPECT_TRUE(rpctest::rawBind(again, echo::kId));
    // A bound connection is not closed for being slow to call.
    EXPECT_FALSE(closedByServer(again, 800));
}

TEST_F(ServerBaseTest, ConnectionSlotsAreCountedPerProtocolAndPerPeerAddress)
{
    RpcServerLimits limits;
    limits.maxConnections = 5;
    limits.maxConnectionsPerPeer = 2;
    start(20, limits);
    const QELString tcp = binding(RpcBindingString::kTcp);

    struct Case {
        const char* source;
        bool taken;
    } cases[] = {
        {"127.0.0.2", true},  {"127.0.0.2", true}, {"127.0.0.2", false},  // the peer's limit
        {"127.0.0.3", true},  {"127.0.0.3", true}, {"127.0.0.4", true},
        {"127.0.0.5", false},                                             // the protocol's limit
    };
    // The sockets stay in the vector so that their slots remain taken while the later cases run.
    std::vector<RpcSocket> held;
    for (const auto& c : cases) {
        held.push_back(connectFrom(c.source, tcp));
        EXPECT_EQ(rpctest::rawBind(held.back(), echo::kId), c.taken) << c.source;
    }
    // Local peers have slots of their own.
    RpcBindingHandle local(binding(RpcBindingString::kLocal), echo::kId);
    int32_t r = 0;
    EXPECT_EQ(addOne(local, 1, r), RpcStatus::Ok) << local.LastError();
    // Closed before the count is polled, so that the local connection cannot keep it above the
    // four TCP connections left once the first is dropped.
    local.Close();
    // A slot freed is taken again.
    held.front().close();
    for (int i = 0; i < 200 && server.ConnectionCount() > 4; ++i) std::this_thread::sleep_for(5ms);
    // The same address that was refused when five were held now gets the freed slot.
    RpcSocket next = connectFrom("127.0.0.5", tcp);
    EXPECT_TRUE(rpctest::rawBind(next, echo::kId));
}

TEST_F(ServerBaseTest, ClientRetriesUntilTheServerAnswersAndTimesOutSlowCalls)
{
    // The server comes up on a known endpoint while the client retries.
    auto late = std::async(std::launch::async, [this] {
        std::this_thread::sleep_for(150ms);
        server.AddProtocol(RpcBindingString::kLocal, "late-server", 4);
        server.AddInterface(echo::makeInterface(&gate));
        return server.Run(1, 4, 1);
    });
    // The first attempts find no endpoint, since the server waits 150 ms. Up to 40 retries paced
    // at 50 ms give it roughly two seconds to appear. The 200 ms call limit serves the slow call
    // further down.
    RpcBindingHandle h("ncalrpc:[late-server]", echo::kId, {.waitTimeMs = 50, .maxRetries = 40, .callTimeoutMs = 200});
    int32_t r = 0;
    EXPECT_EQ(addOne(h, 6, r), RpcStatus::Ok) << h.LastError();
    EXPECT_EQ(r, 7);
    // Collecting the result joins the helper thread, so its changes to the server are complete
    // before the test goes on.
    ASSERT_TRUE(late.get());

    RpcBindingHandle once("ncalrpc:[nobody-here]", echo::kId, {.waitTimeMs = 10, .maxRetries = 2});
    EXPECT_EQ(once.Connect(), RpcStatus::CommFailure);
    RpcBindingHandle bad("ncalrpc:[../../etc]", echo::kId);
    // A name that would lead out of the endpoint directory is reported as an invalid binding,
    // distinct from the failure for a well-formed name nobody serves.
    EXPECT_EQ(bad.Connect(), RpcStatus::InvalidBinding);

    // A call that does not answer within the deadline; the next call connects again.
    RpcReply reply;
    EXPECT_EQ(h.Call(2, nullptr, 0, reply), RpcStatus::CallTimeout);
    // The timed-out operation is still held on the server side. Opening the gate lets it end,
    // while the client's next call must get its own answer, 2, and not the late one.
    gate.release();
    EXPECT_EQ(addOne(h, 1, r), RpcStatus::Ok);
    EXPECT_EQ(r, 2);

    // A fragment longer than the server accepts ends the connection unread.
    RpcSocket s = rpctest::rawConnect("ncalrpc:[late-server]");
    ASSERT_TRUE(rpctest::rawBind(s, echo::kId));
    // Bytes 0x60 0xEA are the fragment length in little-endian order, 0xEA60. Only the 16-byte
    // header is sent, so the server has to decide from the announced length without waiting for
    // the remainder.
    const std::vector<uint8_t> huge{5, 0, 0, 3, 0x10, 0, 0, 0, 0x60, 0xEA, 0, 0, 9, 0, 0, 0};  // 60000 bytes
    ASSERT_TRUE(s.writeAll(huge));
    std::vector<uint8_t> pdu;
    EXPECT_EQ(s.readPdu(pdu, 65535, 2000), RpcSocket::ReadResult::Closed);
}

// A product client of the echo interface, as the request-server and
// multicaster clients are built.
class EchoClient : public QELRPCClient {
public:
    using QELRPCClient::QELRPCClient;
    // Set after construction and before initialize(), which therefore has to be the point where
    // DefaultEndpoint is consulted; a base constructor could not reach the override.
    QELString endpoint;

protected:
    QELString DefaultEndpoint(const QELString&) const override { return endpoint; }
};

TEST_F(ServerBaseTest, ProductClientBindsFromItsSettings)
{
    start();
    auto tcp = RpcBindingString::parse(binding(RpcBindingString::kTcp));
    auto local = RpcBindingString::parse(binding(RpcBindingString::kLocal));
    struct Case {
        const char* host;
        const char* protocol;
        QELString endpoint;
        bool reached;
        const char* composed;
    } cases[] = {
        {"127.0.0.1", "ncacn_ip_tcp", tcp->endpoint, true, "ncacn_ip_tcp:127.0.0.1[%s]"},
        {nullptr, nullptr, local->endpoint, true, "ncalrpc:[%s]"},  // no protocol: ncalrpc
        {"127.0.0.1", "ncalrpc", local->endpoint, true, "ncalrpc:[%s]"},  // the host is not used locally
        {nullptr, "ncalrpc", "nobody-listens", false, "ncalrpc:[%s]"},
    };
    for (const auto& c : cases) {
        EchoClient client(echo::kId, "Workstation", c.host, c.protocol, 0, 20, 1);
        client.endpoint = c.endpoint;
        EXPECT_EQ(client.initialize(), c.reached) << c.endpoint << " " << client.LastError();
        // Checked for the unreachable server too: the binding string depends on the settings alone
        // and is composed whether or not anyone answers.
        EXPECT_EQ(client.BindingString(), QELString::format(c.composed, c.endpoint.c_str()));
        EXPECT_EQ(client.ClientId(), "Workstation");
        EXPECT_FALSE(client.GetNetworkAddress().empty());
        // Without a connection there is nothing to call, so the case without a listener ends here.
        if (!c.reached) continue;
        NdrWriter in;
        in.param([&] { in.i32(9); });
        RpcReply reply;
        ASSERT_EQ(client.Call(0, in, reply), RpcStatus::Ok);
        NdrReader r = reply.reader();
        EXPECT_EQ(r.i32(), 10);
    }
}

TEST_F(ServerBaseTest, RefusesBadProtocolsEndpointsAndDuplicateInterfaces)
{
    start();
    auto b = RpcBindingString::parse(binding(RpcBindingString::kLocal));
    ASSERT_TRUE(b);
    ServerBase other("Other", nullptr);
    // The endpoint belongs to the running fixture server. A second server must not take it over,
    // and must say so in AddProtocol, not later in Run.
    EXPECT_FALSE(other.AddProtocol(RpcBindingString::kLocal, b->endpoint.c_str(), 1)) << "endpoint in use";
    EXPECT_FALSE(other.AddProtocol(RpcBindingString::kLocal, "../escape", 1));
    EXPECT_FALSE(other.AddProtocol("ncacn_np", nullptr, 1));
    // A TCP port is a 16-bit number, so 70000 is above the highest possible value, 65535, and must
    // not be cut down to some other port.
    EXPECT_FALSE(other.AddProtocol(RpcBindingString::kTcp, "70000", 1));
    EXPECT_FALSE(server.AddInterface(echo::makeInterface()));
    QELString none;
    // Every AddProtocol on `other` was refused, so there is no TCP endpoint to describe.
    EXPECT_FALSE(other.GetBindingString(RpcBindingString::kTcp, none));

    struct stat st;
    ASSERT_EQ(stat((dir.path() + "/veltrix").c_str(), &st), 0);
    // The mask drops the file type bits. Mode 0700 lets only the owner enter the directory that
    // holds the local endpoints.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ServerBaseTest, LocalEndpointRefusesPeersOfAnotherUid)
{
    // Changing to another uid takes root, and setpriv does the switch before it starts the client.
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to run a client under another uid";
    start();
    QELString b = binding(RpcBindingString::kLocal);
    auto run = [&](bool otherUid) {
        std::vector<std::string> args;
        if (otherUid)
            // Another uid that may still open the private directory, so that
            // the refusal seen is the server's own check of the peer.
            args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                    "--inh-caps=+dac_override", "--ambient-caps=+dac_override"};
        args.push_back(RPC_TEST_CLIENT);
        args.push_back(b);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        // The environment is passed on because it holds the XDG_RUNTIME_DIR set by the fixture;
        // without it the client would look for the endpoint in a different directory.
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The control run comes first: if the client failed under the same uid as well, status 3 in
    // the second run would say nothing about the peer check.
    ASSERT_EQ(run(false), 0) << "the client works under the server's own uid";
    int other = run(true);
    // The client's main returns 0, 2 or 3, so 1 is taken as setpriv failing to switch; -1 means
    // that the program could not be started or was ended by a signal.
    if (other == 1 || other == -1) GTEST_SKIP() << "this machine does not allow changing the uid";
    EXPECT_EQ(other, 3);
}

}  // namespace

namespace {

// A peer that takes a connection and answers its bind only after `delay`,
// as a loaded server does.
std::thread SlowBinder(RpcSocket& listener, std::chrono::milliseconds delay)
{
    // The listener is captured by reference, so it must outlive the thread and the caller has to
    // join before letting it go.
    return std::thread([&listener, delay] {
        RpcSocket peer = listener.accept();
        std::vector<uint8_t> pdu;
        if (peer.readPdu(pdu, 65535, 5000) != RpcSocket::ReadResult::Pdu) return;
        const RpcPdu::Header h = RpcPdu::parseHeader(pdu.data(), pdu.size());
        std::this_thread::sleep_for(delay);
        RpcPdu::BindAckBody ack;
        ack.maxXmitFrag = ack.maxRecvFrag = 4280;
        ack.results.push_back({RpcPdu::Acceptance, RpcPdu::ReasonNotSpecified, NdrTransferSyntax()});
        std::vector<uint8_t> frame;
        // The acknowledgement repeats the call id of the bind, which is how the client matches it
        // to its request.
        RpcPdu::encodeBindAck(frame, RpcPdu::BindAck, h.callId, ack);
        peer.writeAll(frame);
        std::vector<uint8_t> rest;
        // Returning would drop the connection just after the acknowledgement. This read holds it
        // open until the client closes, or for five seconds at most.
        peer.readPdu(rest, 65535, 5000);  // until the client lets go
    });
}

}  // namespace

// The wait time paces the attempts to connect; a server that took the
// connection is given a few seconds to answer the bind however short that
// pace is, so that a busy machine does not count as no server.
TEST(RpcBindingHandleConnect, ABindAnsweredLaterThanTheWaitTimeStillConnects)
{
    rpctest::RuntimeDir dir;
    // The runtime directory is set up first, so this path and the one the client derives from the
    // same endpoint name agree.
    RpcSocket listener = RpcSocket::listenUnix(RpcLocalEndpoint::socketPath("slow-bind"), nullptr);
    ASSERT_TRUE(listener.valid());
    std::thread peer = SlowBinder(listener, 700ms);
    // The 700 ms answer comes well after the 300 ms wait time, and no retry is allowed, so a
    // handle that applied the wait time to the bind would fail here.
    RpcBindingHandle h("ncalrpc:[slow-bind]", echo::kId, {.waitTimeMs = 300, .maxRetries = 0});
    // An EXPECT and not an ASSERT: leaving early would destroy a thread that has not been joined,
    // which ends the whole process. Closing the handle first releases the peer's last read, so
    // join() returns promptly.
    EXPECT_EQ(h.Connect(), RpcStatus::Ok) << h.LastError();
    h.Close();
    peer.join();
}
