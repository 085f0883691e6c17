#include "BenchServers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "ChangeDriver.h"
#include "MulticasterServer.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"

namespace {

// The threads of the calling process.
size_t Threads()
{
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

bool ReadLine(FILE* in, std::string& line)
{
    char* text = nullptr;
    size_t size = 0;
    const ssize_t n = getline(&text, &size, in);
    if (n >= 0) line.assign(text, static_cast<size_t>(n) - (n > 0 && text[n - 1] == '\n' ? 1 : 0));
    std::free(text);
    return n >= 0;
}

// Alert states of `objects` committed to the store at `rate` a second for
// `length`, or until `stopped`: the store commits concurrent changes in
// groups, so sixteen changers share the rate. Yellow on the first pass over
// the objects, red on the next, and so on. Answers the changes made.
uint64_t CommitAlertStates(ReqSvrStore& store, double rate, std::chrono::milliseconds length,
                           const std::vector<StoreObjId>& objects, const std::atomic<bool>& stopped)
{
    constexpr int kChangers = 16;
    constexpr int32_t kAlertState = 11;
    if (objects.empty()) return 0;
    std::atomic<uint64_t> made{0};
    std::vector<std::thread> changers;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < kChangers; ++c)
        changers.emplace_back([&, c] {
            for (uint64_t n = 0; !stopped && std::chrono::steady_clock::now() - start < length; ++n) {
                std::this_thread::sleep_until(start +
                                              std::chrono::microseconds(static_cast<int64_t>(n * 1e6 * kChangers / rate)));
                const uint64_t k = n * kChangers + static_cast<uint64_t>(c);
                const StoreObjId& obj = objects[k % objects.size()];
                const int level = (k / objects.size()) % 2 == 0 ? 2 : 3;
                const std::string path = "GENC/STCR-1/ALRS-" + std::to_string(level) + "/T/Desc";
                if (store.setObjAttr(obj, {kAlertState, StoreValue::ofText(path, StoreValue::LinkAttr)})) ++made;
            }
        });
    for (std::thread& t : changers) t.join();
    return made.load();
}

// The end of the servers' process, from whichever thread gets there first:
// the world's folder is removed, whether the benchmark's process ended
// normally or not.
[[noreturn]] void Leave(const std::string& folder, int status)
{
    static std::atomic<bool> leaving{false};
    if (!leaving.exchange(true)) {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
        _exit(status);
    }
    for (;;) pause();
}

// Serves and runs the commands read from `in` until its end, answering on
// `out`; then ends what it made, in the reverse order. The exit status.
int Run(int in, int out, const BenchServers::Options& options)
{
    FILE* commands = fdopen(in, "r");
    FILE* answers = fdopen(out, "w");
    std::mutex answerMutex;
    auto reply = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(answerMutex);
        std::fputs((line + "\n").c_str(), answers);
        std::fflush(answers);
    };
    std::unique_ptr<ReqSvrStore> store;
    try {
        store = std::make_unique<ReqSvrStore>(options.store, ReqSvrStore::OpenMode::Existing);
    } catch (const std::exception& e) {
        reply(std::string("failed ") + e.what());
        return 1;
    }
    ReqSvrServer::Options o;
    o.localEndpoint = options.localEndpoint;
    o.probeInterval = std::chrono::milliseconds(0);
    o.maxCalls = options.maxCalls;
    ReqSvrServer reqsvr(*store, o);
    MulticasterServer multicaster(MulticasterServer::Options{});
    if (!reqsvr.Start() || !multicaster.Start()) {
        reply("failed the servers cannot open their endpoints");
        return 1;
    }
    reply("ready");

    std::atomic<bool> stopped{false};
    std::unique_ptr<ChangeDriver> driver;
    std::thread storm;
    // Ends the storm that runs and the driver: its sessions log out.
    auto closeDriver = [&] {
        stopped = true;
        if (driver) driver->stop();
        if (storm.joinable()) storm.join();
        driver.reset();
    };
    for (std::string line; ReadLine(commands, line);) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "stop") {
            stopped = true;
            if (driver) driver->stop();
            continue;
        }
        if (command == "close") {
            closeDriver();
            reply("closed");
            continue;
        }
        if (storm.joinable()) storm.join();
        stopped = false;
        if (command == "notices") {
            double rate = 0;
            int64_t ms = 0;
            size_t n = 0;
            words >> rate >> ms >> n;
            std::vector<StoreObjId> objects;
            objects.reserve(n);
            for (size_t i = 0; i < n && ReadLine(commands, line); ++i) {
                long no = 0, cls = 0;
                if (std::sscanf(line.c_str(), "%ld %ld", &no, &cls) == 2)
                    objects.push_back(StoreObjId{static_cast<int32_t>(no), static_cast<int16_t>(cls)});
            }
            if (rate <= 0 || objects.empty()) {
                reply("made 0");
                continue;
            }
            storm = std::thread([&, objects = std::move(objects), rate, ms] {
                reply("made " + std::to_string(CommitAlertStates(*store, rate, std::chrono::milliseconds(ms), objects,
                                                                 stopped)));
            });
        } else if (command == "driver") {
            ChangeDriver::Options d;
            d.binding = "ncalrpc:[" + options.localEndpoint + "]";
            int64_t ms = 0;
            uint64_t count = 0;
            words >> d.rate >> ms >> count >> d.maxObjects >> d.changers >> d.user >> d.password;
            d.duration = std::chrono::milliseconds(ms);
            d.count = count;
            std::string why;
            driver.reset();
            if (!words || !ChangeDriver::check(d, why)) {
                reply("failed " + (why.empty() ? "bad command: " + line : why));
                continue;
            }
            driver = std::make_unique<ChangeDriver>(d);
            if (driver->connect(why)) {
                reply("connected " + std::to_string(driver->changers()));
            } else {
                driver.reset();
                reply("failed " + why);
            }
        } else if (command == "run" && driver) {
            storm = std::thread([&] {
                // The model's changes the driver's made: the journal's events
                // of the run, each published to the consoles.
                const int64_t first = store->lastEventNo();
                const uint64_t made = driver->run().total();
                reply("made " + std::to_string(made) + " events " + std::to_string(store->lastEventNo() - first));
            });
        } else {
            reply("failed no such command: " + line);
        }
    }
    // The benchmark's process closed its end: what was made goes in the
    // reverse order, each while what it uses is still there.
    closeDriver();
    multicaster.Stop();
    reqsvr.Stop();
    std::fclose(commands);
    std::fclose(answers);
    return 0;
}

// The servers' process. The benchmark's process sent `stops` blocked.
[[noreturn]] void Serve(int in, int out, const BenchServers::Options& options, const sigset_t& stops)
{
    // A console that goes away must not end the servers.
    signal(SIGPIPE, SIG_IGN);
    // The stop signals, and the one of the benchmark's process ending, end
    // this one by the way out that cleans up.
    std::thread([&stops, folder = options.folder] {
        int signal = 0;
        sigwait(&stops, &signal);
        Leave(folder, 0);
    }).detach();
    Leave(options.folder, Run(in, out, options));
}

}  // namespace

bool BenchServers::Start(const Options& options, std::string& why)
{
    if (m_pid > 0) return true;
    if (Threads() != 1) {
        why = "the process runs threads before the servers' process is forked";
        return false;
    }
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        why = "no pipe";
        return false;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        why = "no pipe";
        return false;
    }
    // Nothing buffered is written twice.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Blocked in every thread (they inherit the mask) and waited for by
        // one: the stop signals and the death of the benchmark's process.
        sigset_t stops;
        sigemptyset(&stops);
        for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, s);
        pthread_sigmask(SIG_BLOCK, &stops, nullptr);
        prctl(PR_SET_PDEATHSIG, SIGHUP);
        if (getppid() != parent) Leave(options.folder, 1);  // it ended before the line above
        close(toChild[1]);
        close(fromChild[0]);
        Serve(toChild[0], fromChild[1], options, stops);
    }
    close(toChild[0]);
    close(fromChild[1]);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        why = "cannot fork the servers' process";
        return false;
    }
    m_pid = pid;
    m_ask = fdopen(toChild[1], "w");
    m_answer = fdopen(fromChild[0], "r");
    const std::string ready = Answer();
    if (ready == "ready") return true;
    why = ready.empty() ? "the servers' process ended" : ready;
    End();
    return false;
}

void BenchServers::Send(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (!m_ask) return;
    // A process that ended makes the write fail, not this process end: the
    // signal of the broken pipe is held back on this thread and taken away.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    std::fputs((line + "\n").c_str(), m_ask);
    std::fflush(m_ask);
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

std::string BenchServers::Answer()
{
    std::string line;
    if (!m_answer || !ReadLine(m_answer, line)) return std::string();
    return line;
}

uint64_t BenchServers::NoticeStorm(double rate, int64_t ms, const std::vector<StoreObjId>& objects)
{
    std::string command = "notices " + std::to_string(rate) + " " + std::to_string(ms) + " " + std::to_string(objects.size());
    for (const StoreObjId& o : objects) command += "\n" + std::to_string(o.no) + " " + std::to_string(o.cls);
    return Made(Ask(command));
}

uint64_t BenchServers::Made(const std::string& answer)
{
    return answer.rfind("made ", 0) == 0 ? std::strtoull(answer.c_str() + 5, nullptr, 10) : 0;
}

uint64_t BenchServers::Events(const std::string& answer)
{
    const size_t at = answer.rfind("made ", 0) == 0 ? answer.find(" events ") : std::string::npos;
    return at == std::string::npos ? 0 : std::strtoull(answer.c_str() + at + 8, nullptr, 10);
}

bool BenchServers::End()
{
    bool clean = true;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_ask) std::fclose(m_ask);
        m_ask = nullptr;
    }
    if (m_pid > 0) {
        bool ended = false;
        int status = 0;
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        clean = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        m_pid = -1;
    }
    if (m_answer) std::fclose(m_answer);
    m_answer = nullptr;
    return clean;
}
