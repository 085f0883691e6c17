// Making sure the local multicaster runs, and the client to it.
//
// When the multicaster does not answer, the program named by "LocalPath"
// (key MultiCaster of the product in the machine hive only: a user's own
// settings never name a program the console starts; default "multicaster",
// found on the PATH) is started with an argument vector made from that text - words
// split at blanks, double quotes grouping - never through a shell. It runs
// detached, in a session of its own, and outlives the console. It signals
// that it is ready by posting the named semaphore
// "/veltrix-MultiCasterInitComplete-<uid>", which the starter creates first.
// The wait for that signal is bounded by "StartWaitTime" (milliseconds, same
// key, 30000 by default); it ends early when the program exits or already
// answers, and a signal counts only when the multicaster answers (the
// semaphore is one per user). None of the waits holds the client lock.
#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "MulticasterClient.h"
#include "QELClientApp.h"
#include "QELClientAppLock.h"
#include "ClientAppTexts.h"
#include "QELLog.h"

extern char** environ;

using clientapp::kClass;
using clientapp::log;

namespace {

QELString semaphoreName() { return QELString("/veltrix-MultiCasterInitComplete-") + std::to_string(getuid()); }

// The key of the multicaster's settings, the machine's.
QELRegKey multiCasterKey(const QELString& keyPath) { return QELRegKey(HKEY_LOCAL_MACHINE, keyPath); }
}  // namespace

bool QELClientApp::GetMultiCasterPath(const QELString& keyPath, QELString& path)
{
    QELRegKey key = multiCasterKey(keyPath);
    return key.isValid() && key.GetValue("LocalPath", path);
}

bool QELClientApp::InitMulticasterRPCClientComm()
{
    auto client = std::make_unique<MulticasterClient>("Workstation", nullptr, nullptr, nullptr);
    bool ok = client->initialize();
    char* binding = nullptr;
    if (ok) {
        error_status_t status = 0;
        client->GetBindingString("ncacn_ip_tcp", &binding, &status);
    }
    QELClientAppLock lock(*this, "QELClientApp::InitMulticasterRPCClientComm");
    m_multicasterClient = std::move(client);
    if (binding) {
        m_multicasterBinding = binding;
        MulticasterClient::Free(binding);
    }
    return ok;
}

bool QELClientApp::IsMultiCasterRunning() const
{
    QELClientAppLock lock(const_cast<QELClientApp&>(*this), "QELClientApp::IsMultiCasterRunning");
    error_status_t status = 0;
    try {
        return m_multicasterClient && m_multicasterClient->Alive(&status) == 0 && status == 0;
    } catch (...) {
        return false;
    }
}

bool QELClientApp::StartMultiCaster()
{
    QELInitStep step{"MulticasterConnect", "Connecting to Multicaster", 0, 1};
    InitMulticasterRPCClientComm();
    if (IsMultiCasterRunning()) return true;

    step.step = "MulticasterStart";
    step.text = "Starting Multicaster...";
    {
        QELClientAppLock lock(*this, "QELClientApp::StartMultiCaster");
        reportStep(step);
    }

    QELString path;
    if (!GetMultiCasterPath(kMultiCasterKey, path)) path = kDefaultMultiCasterPath;
    uint32_t waitMs = kDefaultMultiCasterStartWait;
    {
        QELRegKey key = multiCasterKey(kMultiCasterKey);
        unsigned long v = 0;
        if (key.isValid() && key.GetValue("StartWaitTime", v)) waitMs = static_cast<uint32_t>(v);
    }
    std::vector<QELString> words = QELString::splitWords(path);
    if (words.empty()) {
        log(4, "QELClientApp::StartMultiCaster: no program to start");
        return false;
    }

    // The readiness signal; a count left over from an earlier start is
    // drained so that only this start's signal counts.
    sem_t* ready = sem_open(semaphoreName().c_str(), O_CREAT, 0600, 0);
    if (ready == SEM_FAILED) {
        log(4, QELString("QELClientApp::StartMultiCaster: cannot create the readiness signal: ") + std::strerror(errno));
        return false;
    }
    while (sem_trywait(ready) == 0) {
    }

    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.std::string::data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    // The program keeps none of the console's descriptors but the standard
    // streams (its input from /dev/null).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        log(4, QELString("QELClientApp::StartMultiCaster: cannot start \"") + words[0] + "\": " + std::strerror(err));
        sem_close(ready);
        return false;
    }

    // Wait for the signal, in short steps so that a program that exits or
    // already answers ends the wait.
    bool signalled = false, exited = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!signalled) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        auto slice = std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(100));
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        long ns = ts.tv_nsec + static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(slice).count());
        ts.tv_sec += ns / 1000000000L;
        ts.tv_nsec = ns % 1000000000L;
        if (sem_timedwait(ready, &ts) == 0) {
            // The signal is one per user: a multicaster that another console
            // started at the same moment may have given it. Ours answers
            // once it has signalled; if it does not, the signal goes back.
            if (IsMultiCasterRunning()) {
                signalled = true;
                break;
            }
            sem_post(ready);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            log(4, QELString("QELClientApp::StartMultiCaster: \"") + words[0] + "\" ended before it was ready (status " +
                       std::to_string(status) + ")");
            break;
        }
        if (IsMultiCasterRunning()) signalled = true;
    }
    if (!exited) {
        // Reap the program when it ends, so that it never lingers as a zombie.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    if (!signalled) {
        if (!exited)
            log(4, QELString("QELClientApp::StartMultiCaster: the multicaster did not signal that it is ready within ") +
                       std::to_string(waitMs) + " ms");
        sem_close(ready);
        return false;
    }
    log(0, "Multicaster has signaled it is initialized.");

    bool result = false;
    for (int i = 1; i <= kMultiCasterAttempts; ++i) {
        step = {"MulticasterConnect", QELString("Connecting to Multicaster") + std::string(static_cast<size_t>(i), '.'), 1,
                1};
        {
            QELClientAppLock lock(*this, "QELClientApp::StartMultiCaster");
            reportStep(step);
        }
        if (!step.cont) {
            result = false;
            break;
        }
        log(0, "Creating a new RPCClient connection to the Multicaster.");
        // Our client connects as it is made: a refused connection is a
        // multicaster that cannot be contacted yet, tried again below.
        InitMulticasterRPCClientComm();
        log(0, "Checking to see if Multicaster is running.");
        if (IsMultiCasterRunning()) {
            log(0, "Multicaster is running, continuing with initialization.");
            result = true;
            break;
        }
        result = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kMultiCasterRetryPause));
        log(0, QELString("Multicaster can't be contacted, retrying ") + std::to_string(20 - i) + " more times...");
    }
    if (sem_close(ready) != 0) result = false;
    return result;
}
