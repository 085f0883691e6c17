// The stand-in application server end to end, in one process over loopback:
// a request server with the sample model on TCP, a multicaster, and ten
// consoles logged in with notification servers of their own.
//   Changes         renames made through the request server by N changers at
//                   once (each its own connection and session, over
//                   "ncalrpc" or TCP), timed until
//                   every console has received every one; items/s counts
//                   changes ("changes_per_s"), each delivered to all ten
//                   consoles; "median_ms" is the median time from a rename's
//                   call to its arrival at the last of the ten consoles
//   NotificationsCommitted  renames committed to the store directly, one
//                   after the other and without waiting for the disk, which
//                   times the relay: journal, publisher, multicaster and the
//                   ten console endpoints
//   ChangeLatency   one rename at a time, timed until the last of the ten
//                   consoles has it; the median is the "median_ms" counter
//   FindObj         one FindObj call from a console
// Every change is on disk before its caller is answered and before it is
// published (the store commits changes in groups, one sync a group).
// Goals: Changes at least 40,000 changes per second with "median_ms" under
// 2 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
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
using Clock = std::chrono::steady_clock;

// When each console received each rename of a round of the Changes
// benchmark: the renames are named "c<changer>-<n>-r<round>".
struct Arrivals {
    int round = 0;
    int changers = 0;
    int perChanger = 0;
    // [console][changer * perChanger + n], nanoseconds since the clock's epoch
    std::vector<std::unique_ptr<std::atomic<int64_t>[]>> at;

    Arrivals(int round, int changers, int perChanger) : round(round), changers(changers), perChanger(perChanger) {
        for (int c = 0; c < kConsoles; ++c) {
            at.emplace_back(new std::atomic<int64_t>[size_t(changers) * size_t(perChanger)]);
            for (int i = 0; i < changers * perChanger; ++i) at.back()[i] = 0;
        }
    }
    void arrived(int console, const char* name, int64_t now) {
        if (!name || name[0] != 'c') return;
        const char* end = name + std::strlen(name);
        int changer = -1, n = -1, r = -1;
        auto p = std::from_chars(name + 1, end, changer);
        if (p.ec != std::errc() || p.ptr == end || *p.ptr != '-') return;
        p = std::from_chars(p.ptr + 1, end, n);
        if (p.ec != std::errc() || end - p.ptr < 2 || p.ptr[0] != '-' || p.ptr[1] != 'r') return;
        p = std::from_chars(p.ptr + 2, end, r);
        if (p.ec != std::errc() || r != round) return;
        if (changer < 0 || changer >= changers || n < 0 || n >= perChanger) return;
        at[console][size_t(changer) * size_t(perChanger) + size_t(n)].store(now, std::memory_order_relaxed);
    }
};

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

class CountingHandler : public QELNotifyHandler {
public:
    int console = 0;
    std::atomic<uint64_t> renames{0};
    std::atomic<Arrivals*>* arrivals = nullptr;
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
        if (Arrivals* a = arrivals ? arrivals->load() : nullptr) {
            int64_t now = nowNs();
            for (uint32_t i = 0; i < r->count; ++i) a->arrived(console, r->items[i].newName, now);
        }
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

constexpr unsigned kMaxChangers = 128;

struct Setup {
    std::filesystem::path dir;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> reqsvr;
    std::unique_ptr<MulticasterServer> multicaster;
    std::vector<std::unique_ptr<Console>> consoles;
    std::vector<std::unique_ptr<ReqSvrClient>> changers[2];  // over "ncalrpc", over TCP; made on first use
    std::vector<tagSTRUCT_OBJID> objects;                  // what the changers rename, one each
    QELString port;
    tagSTRUCT_OBJID target{};
    std::atomic<Arrivals*> arrivals{nullptr};

    Setup() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "appserver-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        store = std::make_unique<ReqSvrStore>((dir / "model.db").string(), ReqSvrStore::OpenMode::CreateIfMissing);
        {
            ReqSvrStore::BulkLoad load(*store);
            SampleModel::populate(*store);
        }
        SampleModel::addUsers(*store, {{"admin", 2, "bench"}}, 1000);
        ReqSvrServer::Options o;
        o.tcpEndpoint = "0";
        o.localEndpoint = "bench-reqsvr";
        o.maxCalls = kMaxChangers + kConsoles;
        o.probeInterval = std::chrono::milliseconds(0);
        reqsvr = std::make_unique<ReqSvrServer>(*store, o);
        reqsvr->Start();
        port = RpcBindingString::parse(reqsvr->BindingString("ncacn_ip_tcp"))->endpoint;
        MulticasterServer::Options mo;
        mo.localEndpoint = "bench-multicaster";
        multicaster = std::make_unique<MulticasterServer>(mo);
        multicaster->Start();
        for (int i = 0; i < kConsoles; ++i) {
            auto c = std::make_unique<Console>();
            c->handler.console = i;
            c->handler.arrivals = &arrivals;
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
        for (const auto& obj : store->findDescendents(std::nullopt, {}, ""))
            if (objects.size() < kMaxChangers) objects.push_back(ReqSvrXmit::id(obj.id));
    }
    ~Setup() {
        for (auto& c : changers) c.clear();
        consoles.clear();
        multicaster->Stop();
        reqsvr->Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Changers that change the model and hear nothing (no notification
    // endpoint of their own), over "ncalrpc" (0) or TCP (1).
    std::vector<std::unique_ptr<ReqSvrClient>>* ensureChangers(size_t n, int64_t protocol) {
        auto& list = changers[protocol ? 1 : 0];
        while (list.size() < n) {
            std::unique_ptr<ReqSvrClient> c;
            if (protocol) {
                c = std::make_unique<ReqSvrClient>(nullptr, "127.0.0.1", "ncacn_ip_tcp", 0, 2000, 2);
                c->SetEndpoint(port);
            } else {
                c = std::make_unique<ReqSvrClient>(nullptr, nullptr, "ncalrpc", 0, 2000, 2);
                c->SetEndpoint("bench-reqsvr");
            }
            int32_t level = 0;
            std::string endpoint = "ncalrpc:[bench-changer-" + std::to_string(protocol) + "-" + std::to_string(list.size()) + "]";
            if (!c->initialize() ||
                c->Login(nullptr, "admin", "bench", "", endpoint.c_str(), &level, nullptr, nullptr) != QEL_RET_SUCCESS)
                return nullptr;
            list.push_back(std::move(c));
        }
        return &list;
    }

    uint64_t leastReceived() const {
        uint64_t least = UINT64_MAX;
        for (const auto& c : consoles) least = std::min<uint64_t>(least, c->handler.renames);
        return least;
    }
    // Waits until every console has `n` renames; false after ten seconds.
    bool waitAll(uint64_t n) const {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (leastReceived() < n) {
            if (Clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Arguments: changers, renames per changer per round, their protocol
// sequence (0 "ncalrpc", 1 TCP, where the server takes at most 64
// connections from one address, the ten consoles' among them).
void Changes(benchmark::State& state) {
    Setup& s = setup();
    const int changers = static_cast<int>(state.range(0));
    const int perChanger = static_cast<int>(state.range(1));
    auto* clients = changers <= static_cast<int>(kMaxChangers) ? s.ensureChangers(size_t(changers), state.range(2)) : nullptr;
    if (!clients) {
        state.SkipWithError("changers cannot log in");
        return;
    }
    uint64_t expected = s.leastReceived();
    std::vector<double> latencies;
    std::vector<int64_t> started(size_t(changers) * size_t(perChanger));
    static int round = 0;
    for (auto _ : state) {
        Arrivals arrivals(++round, changers, perChanger);
        s.arrivals = &arrivals;
        std::atomic<bool> failed{false};
        std::vector<std::thread> threads;
        for (int c = 0; c < changers; ++c)
            threads.emplace_back([&, c] {
                ReqSvrClient& client = *(*clients)[size_t(c)];
                for (int n = 0; n < perChanger; ++n) {
                    std::string name = "c" + std::to_string(c) + "-" + std::to_string(n) + "-r" + std::to_string(round);
                    started[size_t(c) * size_t(perChanger) + size_t(n)] = nowNs();
                    if (client.RenameObj(&s.objects[size_t(c)], name.c_str()) != QEL_RET_SUCCESS) failed = true;
                }
            });
        for (auto& t : threads) t.join();
        expected += uint64_t(changers) * uint64_t(perChanger);
        bool all = s.waitAll(expected);
        s.arrivals = nullptr;
        if (failed || !all) {
            state.SkipWithError(failed ? "a rename failed" : "notifications lost");
            return;
        }
        state.PauseTiming();
        for (size_t i = 0; i < started.size(); ++i) {
            int64_t last = 0;
            for (int c = 0; c < kConsoles; ++c) last = std::max(last, arrivals.at[size_t(c)][i].load());
            latencies.push_back(double(last - started[i]) / 1e6);
        }
        state.ResumeTiming();
    }
    const double changes = double(state.iterations()) * changers * perChanger;
    state.SetItemsProcessed(static_cast<int64_t>(changes));
    state.counters["changes_per_s"] = benchmark::Counter(changes, benchmark::Counter::kIsRate);
    state.counters["median_ms"] = median(latencies);
    state.SetLabel(state.range(2) ? "tcp" : "ncalrpc");
}
BENCHMARK(Changes)
    ->Args({64, 200, 0})
    ->Args({128, 100, 0})
    ->Args({48, 200, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void NotificationsCommitted(benchmark::State& state) {
    Setup& s = setup();
    const int perIteration = static_cast<int>(state.range(0));
    uint64_t expected = s.leastReceived();
    int n = 0;
    // The commits do not wait for the disk here.
    ReqSvrStore::BulkLoad load(*s.store);
    for (auto _ : state) {
        for (int i = 0; i < perIteration; ++i) s.store->renameObj(ReqSvrXmit::id(s.target), "host-" + std::to_string(++n));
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
BENCHMARK(NotificationsCommitted)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

void ChangeLatency(benchmark::State& state) {
    Setup& s = setup();
    ReqSvrClient& admin = *s.consoles[0]->reqsvr;
    uint64_t expected = s.leastReceived();
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string name = "lat-" + std::to_string(++n);
        admin.RenameObj(&s.target, name.c_str());
        if (!s.waitAll(++expected)) {
            state.SkipWithError("notification lost");
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.counters["median_ms"] = median(ms);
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
