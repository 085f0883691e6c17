#pragma once
// Test support of the client application: a private environment (registry
// hives, "ncalrpc" directory, install directory), the stand-in request
// server as a child process, captured log lines, progress reports, and a
// notification server for the login.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../fixtures/RecordingNotifyHandler.h"
#include "../fixtures/TempDir.h"
#include "QELAbstractApp.h"
#include "QELClientApp.h"
#include "QELLog.h"
#include "QELNotifyInterfaces.h"
#include "QELRegKey.h"
#include "ServerBase.h"

extern char** environ;

namespace clientapp_test {

inline constexpr const char* kWorkstation = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation";

// Registry hives, runtime directory and install directory of one test.
class TestEnvironment {
public:
    // With runtime false, the "ncalrpc" directory stays the one in use.
    explicit TestEnvironment(bool runtime = true)
    {
        std::filesystem::create_directories(dir.file("reg"));
        setenv("VELTRIX_REGISTRY_DIR", dir.file("reg").c_str(), 1);
        if (runtime) {
            std::filesystem::create_directories(dir.file("run"));
            chmod(dir.file("run").c_str(), 0700);
            setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
        }
    }
    std::string file(const std::string& name) const { return dir.file(name); }

    static void setText(HKEY root, const char* path, const char* name, const std::string& value)
    {
        QELRegKey key(root, path, 1);
        ASSERT_TRUE(key.isValid());
        ASSERT_TRUE(key.SetValue(name, QELString(value)));
    }
    static void setNumber(HKEY root, const char* path, const char* name, unsigned long value)
    {
        QELRegKey key(root, path, 1);
        ASSERT_TRUE(key.isValid());
        ASSERT_TRUE(key.SetValue(name, value));
    }

private:
    TempDir dir;
};

// A command line kept alive for the application that reads it.
class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> words = {"veltrix"}) : m_words(std::move(words))
    {
        for (auto& w : m_words) m_argv.push_back(w.data());
        m_argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(m_words.size()); }
    char** argv() { return m_argv.data(); }

    // Initialises the application with this command line and the
    // workstation key of the machine.
    bool initialize(QELClientApp& app)
    {
        return app.initialize(kWorkstation, argc(), argv(), QELRegKey(HKEY_LOCAL_MACHINE));
    }

private:
    std::vector<std::string> m_words;
    std::vector<char*> m_argv;
};

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() { QELLog::SetStream(&m_out); }
    ~LogCapture() { QELLog::SetStream(nullptr); }
    std::string text() const { return m_out.str(); }
    bool contains(const std::string& s) const { return text().find(s) != std::string::npos; }
    // Waits until the text appears; false after the time-out.
    bool waitFor(const std::string& s, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (!contains(s)) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    QELLogCapture m_out;
};

// The progress reports of logins, in order.
struct StepRecorder {
    std::vector<QELInitStep> steps;
    bool cancelAtConnect = false;

    void attach(QELClientApp& app)
    {
        app.addCallback(QELAbstractApp::InitializeCallback, &StepRecorder::onStep, reinterpret_cast<unsigned long>(this));
    }
    static void onStep(unsigned long word, void* data, QELCallbackObj*)
    {
        auto* self = reinterpret_cast<StepRecorder*>(word);
        auto* step = static_cast<QELInitStep*>(data);
        self->steps.push_back(*step);
        if (self->cancelAtConnect && step->step == "MulticasterConnect") step->cont = 0;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& s : steps) out.push_back(s.step);
        return out;
    }
};

// The stand-in request server as a child process on "ncalrpc:[veltrix-reqsvr]"
// with the sample model in a database of the test.
class ReqSvrProcess {
public:
    explicit ReqSvrProcess(const TestEnvironment& env) : m_env(env) {}
    ~ReqSvrProcess() { stop(); }

    bool start()
    {
        std::string users = m_env.file("users.conf");
        if (!std::filesystem::exists(users)) std::ofstream(users) << "operator 1 op-pw\nadmin 2 admin-pw\n";
        int fds[2];
        if (pipe(fds) != 0) return false;
        // The key that seals the passwords, readable by this user alone.
        const std::string key = m_env.file("secret.key");
        if (!std::filesystem::exists(key)) {
            std::ofstream(key) << std::string(64, 'a') << "\n";
            std::filesystem::permissions(key, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::replace);
        }
        std::vector<std::string> args = {VELTRIX_QELREQSVR, "--db", m_env.file("model.db"), "--init-sample",
                                         "--users", users, "--ready-fd", std::to_string(fds[1]),
                                         "--secret-key-file", key, "--listen", "ncalrpc:[veltrix-reqsvr]"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        int err = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (err != 0) {
            close(fds[0]);
            m_pid = -1;
            return false;
        }
        std::string text;
        char buf[256];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        return text.rfind("ready", 0) == 0;
    }

    pid_t pid() const { return m_pid; }

    void stop()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    const TestEnvironment& m_env;
    pid_t m_pid = -1;
};

// Ends the programs that the login started from this process (the
// multicaster, or a stand-in for it).
inline void stopStartedPrograms(pid_t keep = -1)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        pid_t pid = static_cast<pid_t>(std::stol(name));
        if (ppid == getpid() && pid != keep && state != 'Z') kill(pid, SIGTERM);
    }
}

// A notification server made the way the console's is: the three
// notification interfaces over one handler.
inline QELClientApp::NotifyServerFactory notifyServerFactory(RecordingHandler& handler)
{
    return [&handler] {
        auto server = std::make_unique<ServerBase>("TestConsole", nullptr);
        server->AddProtocol("ncalrpc", nullptr, 20);
        server->AddInterface(QELNotifyInterfaces::ModelNotifications([&handler] { return &handler; }));
        server->AddInterface(QELNotifyInterfaces::Probes([&handler] { return &handler; }));
        server->AddInterface(QELNotifyInterfaces::Invalidations([&handler] { return &handler; }));
        return server;
    };
}

}  // namespace clientapp_test
