// The stand-in application server end to end, in one process over loopback:
// a request server with the sample model on TCP, a multicaster, and ten
// consoles logged in with notification servers of their own.
//   Notifications   renames made through the request server, timed until
//                   every console has received every one; items/s counts
//                   notifications (each delivered to all ten consoles)
//   NotificationsCommitted  the same with the renames committed to the store
//                   directly, which times the relay alone: journal,
//                   publisher, multicaster and the ten console endpoints
//   ChangeLatency   one rename, timed until the last of the ten consoles
//                   has it; the median is the "median_ms" counter
//   FindObj         one FindObj call from a console
// Goals: at least 20,000 notifications per second delivered to the ten
// consoles, with a median latency under 2 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "MulticasterServer.h"
#include "QELNotifyInterfaces.h"
#include "ReqSvrClient.h"
#include "ReqSvrServer.h"
#include "ReqSvrXmit.h"
#include "RpcBindingString.h"
#include "SampleModel.h"

namespace {

constexpr int kConsoles = 10;

class CountingHandler : public QELNotifyHandler {
public:
    std::atomic<uint64_t> renames{0};
#define IGNORE(name, type) \
    tagQEL_RET name(tagNOTIFYORIGIN*, type*, error_status_t* s) override { return answerZero(s); }
    IGNORE(OnNotifyCreateObj, tagCREATEOBJNOTIFYV)
    IGNORE(OnNotifyDeleteObj, tagOBJIDV)
    IGNORE(OnNotifyCopyObjTo, tagCOPYOBJNOTIFYV)
    IGNORE(OnNotifyMoveObjTo, tagMOVEOBJNOTIFYV)
    IGNORE(OnNotifyCreateLinks, tagLINKV)
    IGNORE(OnNotifyDeleteLinks, tagLINKV)
    IGNORE(QELOnNotifyObjAttrsChange, tagOBJATTRCHANGEV)
    IGNORE(OnNotifyObjTypeAttrsChange, tagOBJTYPEATTRCHANGEV)
    IGNORE(QELOnNotifyObjsInvalidate, tagOBJIDV)
    IGNORE(QELOnNotifyObjAttrsInvalidate, tagOBJATTRCHANGEV)
#undef IGNORE
    tagQEL_RET OnNotifyRenameObj(tagNOTIFYORIGIN*, tagRENAMEOBJNOTIFYV* r, error_status_t* s) override {
        renames += r->count;
        return answerZero(s);
    }
};

struct Console {
    CountingHandler handler;
    ServerBase server{"BenchConsole", nullptr};
    std::unique_ptr<ReqSvrClient> reqsvr;
    MulticasterClient multicaster{"Workstation", nullptr, nullptr, "bench-multicaster"};
};

struct Setup {
    std::filesystem::path dir;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> reqsvr;
    std::unique_ptr<MulticasterServer> multicaster;
    std::vector<std::unique_ptr<Console>> consoles;
    tagSTRUCT_OBJID target{};

    Setup() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "appserver-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        store = std::make_unique<ReqSvrStore>((dir / "model.db").string(), ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::populate(*store);
        SampleModel::addUsers(*store, {{"admin", 2, "bench"}}, 1000);
        ReqSvrServer::Options o;
        o.tcpEndpoint = "0";
        o.probeInterval = std::chrono::milliseconds(0);
        reqsvr = std::make_unique<ReqSvrServer>(*store, o);
        reqsvr->Start();
        QELString port = RpcBindingString::parse(reqsvr->BindingString("ncacn_ip_tcp"))->endpoint;
        MulticasterServer::Options mo;
        mo.localEndpoint = "bench-multicaster";
        multicaster = std::make_unique<MulticasterServer>(mo);
        multicaster->Start();
        for (int i = 0; i < kConsoles; ++i) {
            auto c = std::make_unique<Console>();
            c->server.AddProtocol("ncalrpc", nullptr, 20);
            c->server.AddInterface(QELNotifyInterfaces::ModelNotifications([h = &c->handler] { return h; }));
            c->server.Run(1, 20, 1);
            QELString notify;
            c->server.GetBindingString("ncalrpc", notify);
            c->reqsvr = std::make_unique<ReqSvrClient>(nullptr, "127.0.0.1", "ncacn_ip_tcp", 0, 2000, 2);
            c->reqsvr->SetEndpoint(port);
            c->reqsvr->initialize();
            c->multicaster.initialize();
            char* mc = nullptr;
            error_status_t st = 0;
            c->multicaster.GetBindingString("ncacn_ip_tcp", &mc, &st);
            int32_t level = 0;
            c->reqsvr->Login(nullptr, "admin", "bench", mc, notify.c_str(), &level, nullptr, nullptr);
            c->multicaster.Login("admin", "bench", notify.c_str(), &st);
            MulticasterClient::Free(mc);
            consoles.push_back(std::move(c));
        }
        auto o2 = store->findObjByName("UNXH", "unixhost1");
        target = ReqSvrXmit::id(o2->id);
    }
    ~Setup() {
        consoles.clear();
        multicaster->Stop();
        reqsvr->Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    uint64_t leastReceived() const {
        uint64_t least = UINT64_MAX;
        for (const auto& c : consoles) least = std::min<uint64_t>(least, c->handler.renames);
        return least;
    }
    // Waits until every console has `n` renames; false after ten seconds.
    bool waitAll(uint64_t n) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (leastReceived() < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

template <bool ThroughRpc>
void Notifications(benchmark::State& state) {
    Setup& s = setup();
    const int perIteration = static_cast<int>(state.range(0));
    ReqSvrClient& admin = *s.consoles[0]->reqsvr;
    uint64_t expected = s.leastReceived();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < perIteration; ++i) {
            std::string name = "host-" + std::to_string(++n);
            if constexpr (ThroughRpc) admin.RenameObj(&s.target, name.c_str());
            else s.store->renameObj(ReqSvrXmit::id(s.target), name);
        }
        expected += perIteration;
        if (!s.waitAll(expected)) {
            state.SkipWithError("notifications lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.counters["deliveries_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * perIteration * kConsoles), benchmark::Counter::kIsRate);
}
BENCHMARK(Notifications<true>)->Name("Notifications")->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Notifications<false>)->Name("NotificationsCommitted")->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

void ChangeLatency(benchmark::State& state) {
    Setup& s = setup();
    ReqSvrClient& admin = *s.consoles[0]->reqsvr;
    uint64_t expected = s.leastReceived();
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string name = "lat-" + std::to_string(++n);
        admin.RenameObj(&s.target, name.c_str());
        if (!s.waitAll(++expected)) {
            state.SkipWithError("notification lost");
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
}
BENCHMARK(ChangeLatency)->UseRealTime()->Unit(benchmark::kMicrosecond);

void FindObj(benchmark::State& state) {
    Setup& s = setup();
    ReqSvrClient& c = *s.consoles[1]->reqsvr;
    for (auto _ : state) {
        tagLOB* lob = nullptr;
        if (c.FindObj(&s.target, &lob) != QEL_RET_SUCCESS) {
            state.SkipWithError("FindObj failed");
            return;
        }
        QELXmit::release(lob);
    }
}
BENCHMARK(FindObj)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
