// Round trips of the RPC run time against a raw socket ping-pong of the
// same bytes, over "ncalrpc" (Unix socket) and TCP on loopback, from one
// client thread:
//   NullCall      an operation without parameters
//   LinkV100      the create-links notification carrying 100 links, decoded
//                 by the server stub and handed to a handler
//   LinkV100Codec the same record encoded and decoded, without the transport
//   RawPingPong   the same request and answer sizes written and read on a
//                 plain socket by a thread that does nothing else
// Goals: a small call within 1.5 times the raw ping-pong of its bytes; at
// least 50,000 null calls per second over "ncalrpc".
#include <benchmark/benchmark.h>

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

void BM_NullCall(benchmark::State& state)
{
    RpcBindingHandle h(fixture().binding(state.range(0)), kNullId);
    RpcReply reply;
    for (auto _ : state) {
        if (h.Call(0, nullptr, 0, reply) != RpcStatus::Ok) state.SkipWithError("call failed");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(protocolName(state.range(0)));
}

void BM_LinkV100(benchmark::State& state)
{
    QELNotifyClient c(fixture().binding(state.range(0)));
    tagQEL_RET ret;
    error_status_t st;
    for (auto _ : state) {
        if (c.NotifyCreateLinks(nullptr, fixture().links.v, ret, st) != RpcStatus::Ok) state.SkipWithError("call failed");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(protocolName(state.range(0)));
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
        r.param([&] { r.pointer([] {}); });
        tagLINKV back{};
        r.param([&] { QELNotifyNdr::readLinkV(r, arena, back); });
        benchmark::DoNotOptimize(back.links);
    }
    state.SetItemsProcessed(state.iterations());
}

// A plain socket pair over the same transport: the peer thread reads the
// request's bytes and writes the answer's, nothing more.
void BM_RawPingPong(benchmark::State& state)
{
    bool local = state.range(0) == 0;
    auto [req, resp] = state.range(1) == 0 ? nullSizes() : linkSizes();
    QELString error;
    RpcSocket listener;
    QELString path;
    if (local) {
        path = RpcLocalEndpoint::socketPath(RpcLocalEndpoint::freshName());
        listener = RpcSocket::listenUnix(path, &error);
    } else {
        listener = RpcSocket::listenTcp("127.0.0.1", 0, &error);
    }
    uint16_t port = listener.boundPort();
    std::thread peer([&, req = req, resp = resp] {
        RpcSocket s = listener.accept();
        std::vector<uint8_t> in(req), out(resp, 0);
        for (;;) {
            size_t got = 0;
            while (got < req) {
                ssize_t n = ::recv(s.fd(), in.data() + got, req - got, 0);
                if (n <= 0) return;
                got += static_cast<size_t>(n);
            }
            if (!s.writeAll(out)) return;
        }
    });
    RpcSocket c = local ? RpcSocket::connectUnix(path, &error) : RpcSocket::connectTcp("127.0.0.1", port, 1000, &error);
    std::vector<uint8_t> out(req, 0), in(resp);
    for (auto _ : state) {
        c.writeAll(out);
        size_t got = 0;
        while (got < resp) {
            ssize_t n = ::recv(c.fd(), in.data() + got, resp - got, 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
    }
    c.close();
    peer.join();
    if (local) ::unlink(path.c_str());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(protocolName(state.range(0))) + (state.range(1) == 0 ? " null-call bytes" : " linkv100 bytes"));
}

}  // namespace

BENCHMARK(BM_NullCall)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_LinkV100)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_LinkV100Codec);
BENCHMARK(BM_RawPingPong)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->UseRealTime();

BENCHMARK_MAIN();
