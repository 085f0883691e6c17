// The LOB tree on the scaled sample enterprise: the console logged in as an
// operator (offscreen) in this process, the request server and the
// multicaster in a process of their own (BenchServers), as deployed.
//   OpenAndExpand  opens a LOB view of the business container ("Enterprise",
//                  every physical object below it: at least 100,000 objects)
//                  and expands its first levels until the tree holds 50,000
//                  items. Counters: objects below the container (and in
//                  the whole store), items, seconds,
//                  bytes_per_item (anonymous resident memory, the heap's,
//                  grown over the opening and expansion, model objects
//                  included, per item: the console's alone),
//                  resident_bytes_per_item (all resident memory: also
//                  files' pages mapped) and
//                  view_bytes_per_item (the heap's growth for a second view
//                  of the same objects: the tree's own share).
//   ChangeStorm    the change driver asked for 10,000 changes a second for
//                  10 s against that tree (opened first when OpenAndExpand
//                  did not run), through the request server, which answers
//                  each change once it is durable: the driver's changers,
//                  each a session of its own, wait for their changes at
//                  once. The driver runs in the servers' process (it works
//                  on the request server's machine), not in the console's,
//                  whose view is measured.
//                  Counters: changes/s made, notices/s the view
//                  applied while the storm ran and in all, drain_ms (from
//                  the storm's end until the view applied its last notice:
//                  the backlog), gui_p99_ms (the 99th percentile of the
//                  lateness of a 5 ms timer on the GUI thread while the
//                  storm ran).
//   ChangeStormTenConsoles
//                  the same storm with nine more consoles logged in, each a
//                  process of its own without a window holding the same
//                  objects in its model and applying the notifications.
//                  The same counters, and for each of the nine cN_applied_per_s
//                  and cN_drain_ms (notification elements it applied while
//                  the storm ran, its backlog at the end), the worst of them
//                  in worst_applied_per_s and worst_drain_ms.
//   NoticeStorm    10,000 alert-state changes a second for 10 s on the shown
//                  objects, committed to the store in the servers' process
//                  and published to the console as every change is: the
//                  view at the storm's full rate. The same counters.
// Goals: the view keeps up (no growing backlog: drain_ms small against the
// 10 s of the storm), gui_p99_ms under 50.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "BenchServers.h"
#include "StormWorld.h"
#include "CDialog.h"
#include "CDocTemplate.h"
#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "SampleModel.h"
#include "SqliteDb.h"

namespace {

constexpr long kObjects = 100000;
constexpr unsigned kItems = 50000;
constexpr double kRate = 10000;
constexpr auto kStorm = std::chrono::seconds(10);
// The change driver's sessions: each waits for its change to be durable.
constexpr unsigned kDriverChangers = 192;
constexpr int kOtherConsoles = 9;

struct Resident {
    long all = 0;        // every resident page
    long anonymous = 0;  // the heap's and the stacks': not a file's pages
};

Resident ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    Resident r;
    for (std::string line; std::getline(status, line);) {
        long kb = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kb) == 1) r.all = kb * 1024;
        if (std::sscanf(line.c_str(), "RssAnon: %ld kB", &kb) == 1) r.anonymous = kb * 1024;
    }
    return r;
}

// The world of every benchmark of this program, made by the first that runs
// and ended by main.
StormWorld*& MadeWorld()
{
    static StormWorld* world = nullptr;
    return world;
}
StormWorld& TheWorld()
{
    if (!MadeWorld()) MadeWorld() = new StormWorld(StormWorld::Size{kObjects, kItems, 2 * kDriverChangers});
    return *MadeWorld();
}

void BM_OpenAndExpand(benchmark::State& state)
{
    StormWorld& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError(w.why.c_str());
        return;
    }
    for (auto _ : state) {
        const Resident before = ResidentBytes();
        w.view = w.OpenExpanded();
        if (!w.view) {
            state.SkipWithError("no view of the business container");
            return;
        }
        const unsigned items = w.view->GetTreeCtrl().GetCount();
        const Resident loaded = ResidentBytes();
        state.counters["objects"] = static_cast<double>(w.objects);
        state.counters["store_objects"] = static_cast<double>(w.storeObjects);
        state.counters["items"] = items;
        state.counters["bytes_per_item"] = static_cast<double>(loaded.anonymous - before.anonymous) / std::max(1u, items);
        state.counters["resident_bytes_per_item"] = static_cast<double>(loaded.all - before.all) / std::max(1u, items);
        // A second view of the same objects: what the view itself takes per
        // item (the model's objects are there already).
        state.PauseTiming();
        if (CVeltrixView* second = w.OpenExpanded()) {
            state.counters["view_bytes_per_item"] =
                static_cast<double>(ResidentBytes().anonymous - loaded.anonymous) /
                std::max(1u, second->GetTreeCtrl().GetCount());
            second->GetDocument()->OnCloseDocument();
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
    }
}

// Consoles without a window, each a process (veltrix_storm_console) logged
// in as the operator and holding the objects of the tree; asked over a pipe
// how many notification elements each applied so far.
class OtherConsoles {
public:
    struct Console {
        pid_t pid = -1;
        FILE* ask = nullptr;     // its input
        FILE* answer = nullptr;  // its output
    };

    // Starts them all, then waits until each holds its objects; false (and
    // why) when one did not get there.
    bool Start(int n, std::string& why)
    {
        const pid_t parent = getpid();
        for (int i = 0; i < n; ++i) {
            // Not inherited by the other consoles: each sees the end of its
            // input when this process closes it or ends.
            int in[2], out[2];
            if (pipe2(in, O_CLOEXEC) != 0) return Fail("no pipe", why);
            if (pipe2(out, O_CLOEXEC) != 0) {
                close(in[0]);
                close(in[1]);
                return Fail("no pipe", why);
            }
            const std::string top = std::to_string(StormWorld::kEnterprise.objNum()),
                              cls = std::to_string(StormWorld::kEnterprise.classNum()),
                              items = std::to_string(kItems);
            const char* argv[] = {VELTRIX_STORM_CONSOLE, CVeltrixApp::kWorkstationKey, "operator", "operator-demo",
                                  top.c_str(), cls.c_str(), items.c_str(), nullptr};
            Console c;
            // Forked rather than spawned, to die with this process however
            // it ends: only calls safe in a fork of a process with threads
            // until the program runs.
            c.pid = fork();
            if (c.pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent) _exit(127);
                if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0) _exit(127);
                execve(argv[0], const_cast<char* const*>(argv), environ);
                _exit(127);
            }
            close(in[0]);
            close(out[1]);
            c.ask = fdopen(in[1], "w");
            c.answer = fdopen(out[0], "r");
            m_consoles.push_back(c);
            if (c.pid < 0) return Fail("cannot start " VELTRIX_STORM_CONSOLE, why);
        }
        for (Console& c : m_consoles) {
            char line[64] = {};
            if (!fgets(line, sizeof line, c.answer) || std::string(line).rfind("ready ", 0) != 0)
                return Fail("a console without a window did not load its objects", why);
            objects = std::max(objects, std::atol(line + 6));
        }
        return true;
    }

    // What each applied so far.
    std::vector<uint64_t> Applied()
    {
        for (Console& c : m_consoles) {
            std::fputs("count\n", c.ask);
            std::fflush(c.ask);
        }
        std::vector<uint64_t> out;
        for (Console& c : m_consoles) {
            char line[64] = {};
            out.push_back(fgets(line, sizeof line, c.answer) ? std::strtoull(line, nullptr, 10) : 0);
        }
        return out;
    }

    size_t size() const { return m_consoles.size(); }

    // Their input ends: each logs out and ends.
    ~OtherConsoles()
    {
        for (Console& c : m_consoles) {
            if (c.ask) std::fclose(c.ask);
            if (c.answer) std::fclose(c.answer);
        }
        for (Console& c : m_consoles)
            if (c.pid > 0) waitpid(c.pid, nullptr, 0);
    }

    long objects = 0;

private:
    bool Fail(const char* what, std::string& why)
    {
        why = what;
        return false;
    }
    std::vector<Console> m_consoles;
};

// Runs `changes` (a thread making changes until it returns) against the open
// tree while a 5 ms timer on the GUI thread records how late it fires; the
// counters of the view's side, and of the other consoles' when there are any.
template <class Changes>
void MeasureStorm(benchmark::State& state, StormWorld& w, Changes&& changes, const std::function<void()>& stop,
                  OtherConsoles* others = nullptr)
{
    std::vector<double> lateness;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last) lateness.push_back(std::max(0.0, (now - last) / 1e6 - 5.0));
        last = now;
    });
    const uint64_t before = w.view->NoticesApplied();
    const std::vector<uint64_t> othersBefore = others ? others->Applied() : std::vector<uint64_t>();
    std::atomic<bool> finished{false};
    uint64_t made = 0;
    const auto start = std::chrono::steady_clock::now();
    std::thread storm([&] {
        made = changes();
        finished = true;
    });
    timer.start(5);
    // Changes that the server holds back are stopped when the storm's time is up.
    if (!ProcessUntil([&] { return finished.load(); }, kStorm + std::chrono::seconds(1))) stop();
    ProcessUntil([&] { return finished.load(); }, std::chrono::minutes(2));
    timer.stop();
    storm.join();
    const auto end = std::chrono::steady_clock::now();
    const uint64_t atEnd = w.view->NoticesApplied();
    const std::vector<uint64_t> othersAtEnd = others ? others->Applied() : std::vector<uint64_t>();
    // The backlog: until no notice has come for half a second, to the view
    // and to each other console.
    uint64_t seen = atEnd;
    auto lastNotice = end;
    std::vector<uint64_t> othersSeen = othersAtEnd;
    std::vector<std::chrono::steady_clock::time_point> othersLast(othersSeen.size(), end);
    auto asked = end;
    ProcessUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (w.view->NoticesApplied() != seen) {
                seen = w.view->NoticesApplied();
                lastNotice = now;
            }
            auto quiet = lastNotice;
            if (others && now - asked > std::chrono::milliseconds(10)) {
                asked = now;
                const std::vector<uint64_t> applied = others->Applied();
                for (size_t i = 0; i < applied.size(); ++i)
                    if (applied[i] != othersSeen[i]) {
                        othersSeen[i] = applied[i];
                        othersLast[i] = now;
                    }
            }
            for (auto t : othersLast) quiet = std::max(quiet, t);
            return now - quiet > std::chrono::milliseconds(500);
        },
        std::chrono::minutes(2));
    const double seconds = std::chrono::duration<double>(end - start).count();
    std::sort(lateness.begin(), lateness.end());
    state.counters["changes_per_s"] = made / seconds;
    state.counters["storm_s"] = seconds;
    state.counters["applied_per_s"] = (atEnd - before) / seconds;
    state.counters["applied"] = static_cast<double>(seen - before);
    state.counters["drain_ms"] = std::chrono::duration<double, std::milli>(lastNotice - end).count();
    state.counters["gui_p99_ms"] =
        lateness.empty() ? 0.0 : lateness[std::min(lateness.size() - 1, lateness.size() * 99 / 100)];
    state.counters["items"] = w.view->GetTreeCtrl().GetCount();
    if (!others || othersSeen.empty()) return;
    double worstRate = 0, worstDrain = 0;
    for (size_t i = 0; i < othersSeen.size(); ++i) {
        const std::string c = "c" + std::to_string(i + 1);
        const double rate = (othersAtEnd[i] - othersBefore[i]) / seconds;
        const double drain = std::chrono::duration<double, std::milli>(othersLast[i] - end).count();
        state.counters[c + "_applied_per_s"] = rate;
        state.counters[c + "_drain_ms"] = drain;
        worstRate = i == 0 ? rate : std::min(worstRate, rate);
        worstDrain = std::max(worstDrain, drain);
    }
    state.counters["worst_applied_per_s"] = worstRate;
    state.counters["worst_drain_ms"] = worstDrain;
}

// The change driver over the request server, as an operator's console meets
// it; the driver runs in the servers' process.
void ChangeStorm(benchmark::State& state, OtherConsoles* others)
{
    StormWorld& w = TheWorld();
    if (!w.ready || !w.StormTree()) {
        state.SkipWithError("no open tree");
        return;
    }
    for (auto _ : state) {
        // RATE MS COUNT OBJECTS CHANGERS USER PASSWORD
        const std::string connected = w.servers.Ask(
            "driver " + std::to_string(kRate) + " " +
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(kStorm).count()) + " " +
            std::to_string(static_cast<uint64_t>(kRate * 10)) + " " + std::to_string(kItems) + " " +
            std::to_string(kDriverChangers) + " admin admin-demo");
        if (connected.rfind("connected ", 0) != 0) {
            state.SkipWithError(("the change driver did not connect: " + connected).c_str());
            return;
        }
        std::string made;
        MeasureStorm(
            state, w,
            [&] {
                made = w.servers.Ask("run");
                return BenchServers::Made(made);
            },
            [&] { w.servers.Send("stop"); }, others);
        state.counters["changers"] = std::atof(connected.c_str() + 10);
        // A change of the driver's is one to a few of the model's (an alert
        // state and the exception that explains it, up the tree).
        const double seconds = state.counters["storm_s"];
        if (seconds > 0) state.counters["model_changes_per_s"] = BenchServers::Events(made) / seconds;
    }
}

void BM_ChangeStorm(benchmark::State& state) { ChangeStorm(state, nullptr); }

// The same with nine more consoles following the same objects.
void BM_ChangeStormTenConsoles(benchmark::State& state)
{
    StormWorld& w = TheWorld();
    if (!w.ready || !w.StormTree()) {
        state.SkipWithError("no open tree");
        return;
    }
    OtherConsoles others;
    std::string why;
    if (!others.Start(kOtherConsoles, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    ChangeStorm(state, &others);
    state.counters["consoles"] = static_cast<double>(others.size() + 1);
    state.counters["objects_per_console"] = static_cast<double>(others.objects);
}

// Alert states of the shown objects committed to the store at 10,000 a
// second, each published to the console as the server publishes any change:
// the notification path and the view at the storm's full rate.
void BM_NoticeStorm(benchmark::State& state)
{
    StormWorld& w = TheWorld();
    if (!w.ready || !w.StormTree()) {
        state.SkipWithError("no open tree");
        return;
    }
    std::vector<StoreObjId> shown;
    for (HTREEITEM item = w.view->GetTreeCtrl().GetRootItem(); item;
         item = w.view->GetTreeCtrl().GetNextItem(item, TVGN_NEXTVISIBLE)) {
        const ObjID id = w.view->GetTreeItemDict().findObjID(item);
        if (id.classNum() >= 20) shown.push_back(StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())});
    }
    for (auto _ : state) {
        MeasureStorm(
            state, w,
            [&] {
                return w.servers.NoticeStorm(
                    kRate, std::chrono::duration_cast<std::chrono::milliseconds>(kStorm).count(), shown);
            },
            [&] { w.servers.Send("stop"); });
        state.counters["objects_changed"] = static_cast<double>(shown.size());
    }
}

BENCHMARK(BM_OpenAndExpand)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ChangeStorm)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ChangeStormTenConsoles)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_NoticeStorm)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

// The world ends in order after the benchmarks: the driver's sessions, the
// console, the servers and their process, the folder.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    int status = 0;
    if (StormWorld* world = MadeWorld()) {
        std::string why;
        if (!world->End(why)) {
            std::cerr << "The benchmarks' world did not end cleanly: " << why << std::endl;
            status = 1;
        }
        delete world;
        MadeWorld() = nullptr;
    }
    return status;
}
