// Round trips of the RPC run time against a raw socket ping-pong of the
// same bytes, over "ncalrpc" (Unix socket) and TCP on loopback, from one
// client thread:
//   NullCall      an operation without parameters
//   LinkV100      the create-links notification carrying 100 links, decoded
//                 by the server stub and handed to a handler
//   LinkV100Codec the same record encoded and decoded, without the transport
//   RawPingPong   the same request and answer sizes written and read on a
//                 plain socket by a thread that does nothing else
// NullCall and LinkV100 take turns with a raw ping-pong of their own bytes
// and report the medians ("call_us", "raw_us") and their ratio ("vs_raw");
// their time is the call's alone.
// Goals: NullCall and LinkV100 within 1.5 times the raw ping-pong of their
// bytes ("vs_raw" <= 1.5) over both transports; at least 50,000 null calls
// per second over "ncalrpc".
// Where waking a thread on another CPU is slow (on a busy virtual machine
// 60-90 us against 5 us on the same CPU), each pair of threads lands on
// CPUs by chance and "vs_raw" measures that chance (0.15 and 11 come out
// of the same program). There, run it on one CPU (`taskset -c 0`), so that
// both exchanges see the same wake-ups and the ratio is the run time's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "QELNotifyClient.h"
#include "QELNotifyInterfaces.h"
#include "QELNotifyRecordsNdr.h"
#include "RpcBindingHandle.h"
#include "RpcLocalEndpoint.h"
#include "RpcPdu.h"
#include "RpcSocket.h"
#include "RpcStatus.h"
#include "ServerBase.h"

namespace {

const RpcSyntaxId kNullId{RpcUuid::fromString("0b5e3f4a-6c1d-4e2f-8a7b-9c0d1e2f3a4b"), 1, 0};

class QuietHandler : public QELNotifyHandler {
public:
#define QUIET(name, type) \
    tagQEL_RET name(tagNOTIFYORIGIN*, type*, error_status_t* s) override { return answerZero(s); }
    QUIET(OnNotifyCreateObj, tagCREATEOBJNOTIFYV)
    QUIET(OnNotifyDeleteObj, tagOBJIDV)
    QUIET(OnNotifyRenameObj, tagRENAMEOBJNOTIFYV)
    QUIET(OnNotifyCopyObjTo, tagCOPYOBJNOTIFYV)
    QUIET(OnNotifyMoveObjTo, tagMOVEOBJNOTIFYV)
    QUIET(OnNotifyCreateLinks, tagLINKV)
    QUIET(OnNotifyDeleteLinks, tagLINKV)
    QUIET(QELOnNotifyObjAttrsChange, tagOBJATTRCHANGEV)
    QUIET(OnNotifyObjTypeAttrsChange, tagOBJTYPEATTRCHANGEV)
    QUIET(QELOnNotifyObjsInvalidate, tagOBJIDV)
    QUIET(QELOnNotifyObjAttrsInvalidate, tagOBJATTRCHANGEV)
#undef QUIET
};

// 100 links as the multicaster would send them.
struct Links {
    std::vector<std::string> names;
    std::vector<tagLINK> links;
    tagLINKV v{};
    Links()
    {
        for (int i = 0; i < 100; ++i) names.push_back(i % 2 ? "LOBL" : "CONTAINS");
        for (int i = 0; i < 100; ++i)
            links.push_back({names[i].data(), {1000 + i, 12}, {2000 + i, 14}, i & 3});
        v = {100, links.data()};
    }
};

// The server of the benchmarks, once per process.
struct Fixture {
    std::string dir;
    QuietHandler handler;
    ServerBase server{"Bench", nullptr};
    QELString local, tcp;
    Links links;

    Fixture()
    {
        char tmpl[] = "/tmp/veltrix-rpc-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        auto target = [this]() -> QELNotifyHandler* { return &handler; };
        server.AddProtocol(RpcBindingString::kLocal, nullptr, 20);
        server.AddProtocol(RpcBindingString::kTcp, nullptr, 20);
        server.AddInterface(QELNotifyInterfaces::ModelNotifications(target));
        server.AddInterface({kNullId, "null", {[](NdrReader&, NdrWriter&, RpcCallContext&) {}}});
        server.Run(1, 20, 1);
        server.GetBindingString(RpcBindingString::kLocal, local);
        server.GetBindingString(RpcBindingString::kTcp, tcp);
    }
    ~Fixture()
    {
        server.Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    const QELString& binding(int64_t protocol) const { return protocol == 0 ? local : tcp; }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

const char* protocolName(int64_t p) { return p == 0 ? "ncalrpc" : "tcp"; }

// Sizes on the wire of the two calls (request PDU, response PDU).
std::pair<size_t, size_t> nullSizes() { return {RpcPdu::kRequestHeaderSize, RpcPdu::kResponseHeaderSize}; }

std::pair<size_t, size_t> linkSizes()
{
    NdrWriter w;
    w.param([&] { w.pointer(false, [] {}); });
    w.param([&] { QELNotifyNdr::writeLinkV(w, fixture().links.v); });
    return {RpcPdu::kRequestHeaderSize + w.size(), RpcPdu::kResponseHeaderSize + 6};
}

// A plain socket pair over the same transport: the peer thread reads the
// request's bytes and writes the answer's, nothing more.
class RawExchange {
public:
    RawExchange(bool local, std::pair<size_t, size_t> sizes) : m_local(local), m_req(sizes.first), m_resp(sizes.second)
    {
        QELString error;
        if (local) {
            m_path = RpcLocalEndpoint::socketPath(RpcLocalEndpoint::freshName());
            m_listener = RpcSocket::listenUnix(m_path, &error);
        } else {
            m_listener = RpcSocket::listenTcp("127.0.0.1", 0, &error);
        }
        m_peer = std::thread([this] { serve(); });
        m_client = local ? RpcSocket::connectUnix(m_path, &error)
                         : RpcSocket::connectTcp("127.0.0.1", m_listener.boundPort(), 1000, &error);
        m_out.assign(m_req, 0);
        m_in.resize(m_resp);
    }
    ~RawExchange()
    {
        m_client.close();
        m_peer.join();
        if (m_local) ::unlink(m_path.c_str());
    }
    // One request out, one answer back.
    bool once()
    {
        return m_client.writeAll(m_out) && readAll(m_client, m_in.data(), m_resp);
    }

private:
    static bool readAll(const RpcSocket& s, uint8_t* p, size_t n)
    {
        size_t got = 0;
        while (got < n) {
            ssize_t k = ::recv(s.fd(), p + got, n - got, 0);
            if (k <= 0) return false;
            got += static_cast<size_t>(k);
        }
        return true;
    }
    void serve()
    {
        RpcSocket s = m_listener.accept();
        std::vector<uint8_t> in(m_req), out(m_resp, 0);
        while (readAll(s, in.data(), m_req) && s.writeAll(out)) {
        }
    }

    bool m_local;
    size_t m_req, m_resp;
    QELString m_path;
    RpcSocket m_listener, m_client;
    std::thread m_peer;
    std::vector<uint8_t> m_out, m_in;
};

using Clock = std::chrono::steady_clock;

// Times `call` against a raw exchange of the same bytes, the two taking
// turns so that both see the same machine. The benchmark's time is the
// call's; "raw_us" is the exchange's and "vs_raw" the ratio of the two,
// both from the medians (a shared machine preempts now and then).
template <class Call>
void againstRaw(benchmark::State& state, std::pair<size_t, size_t> sizes, Call&& call)
{
    RawExchange raw(state.range(0) == 0, sizes);
    std::vector<double> calls, raws;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!call()) {
            state.SkipWithError("call failed");
            return;
        }
        auto t1 = Clock::now();
        if (!raw.once()) {
            state.SkipWithError("raw exchange failed");
            return;
        }
        auto t2 = Clock::now();
        double c = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(c);
        calls.push_back(c);
        raws.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    double callMedian = median(calls), rawMedian = median(raws);
    state.SetItemsProcessed(state.iterations());
    state.counters["call_us"] = callMedian * 1e6;
    state.counters["raw_us"] = rawMedian * 1e6;
    state.counters["vs_raw"] = rawMedian > 0 ? callMedian / rawMedian : 0;
    state.SetLabel(protocolName(state.range(0)));
}

void BM_NullCall(benchmark::State& state)
{
    RpcBindingHandle h(fixture().binding(state.range(0)), kNullId);
    RpcReply reply;
    againstRaw(state, nullSizes(), [&] { return h.Call(0, nullptr, 0, reply) == RpcStatus::Ok; });
}

void BM_LinkV100(benchmark::State& state)
{
    QELNotifyClient c(fixture().binding(state.range(0)));
    tagQEL_RET ret;
    error_status_t st;
    againstRaw(state, linkSizes(), [&] {
        return c.NotifyCreateLinks(nullptr, fixture().links.v, ret, st) == RpcStatus::Ok && ret == QEL_RET_SUCCESS;
    });
}

// Marshalling alone: the 100-link record encoded by the client stub's
// writer and decoded into an arena as the server stub does.
void BM_LinkV100Codec(benchmark::State& state)
{
    const tagLINKV& links = fixture().links.v;
    for (auto _ : state) {
        NdrWriter w(4096);
        w.param([&] { w.pointer(false, [] {}); });
        w.param([&] { QELNotifyNdr::writeLinkV(w, links); });
        QELXmitArena arena(16384);
        NdrReader r(w.data().data(), w.size());
        r.setTextInPlace(true);
        r.param([&] { r.pointer([] {}); });
        tagLINKV back{};
        r.param([&] { QELNotifyNdr::readLinkV(r, arena, back); });
        benchmark::DoNotOptimize(back.links);
    }
    state.SetItemsProcessed(state.iterations());
}

// The raw exchange alone.
void BM_RawPingPong(benchmark::State& state)
{
    RawExchange raw(state.range(0) == 0, state.range(1) == 0 ? nullSizes() : linkSizes());
    for (auto _ : state) {
        if (!raw.once()) {
            state.SkipWithError("raw exchange failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(protocolName(state.range(0))) + (state.range(1) == 0 ? " null-call bytes" : " linkv100 bytes"));
}

}  // namespace

BENCHMARK(BM_NullCall)->Arg(0)->Arg(1)->UseManualTime();
BENCHMARK(BM_LinkV100)->Arg(0)->Arg(1)->UseManualTime();
BENCHMARK(BM_LinkV100Codec);
BENCHMARK(BM_RawPingPong)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->UseRealTime();

BENCHMARK_MAIN();
