#pragma once
// The stand-in request server and multicaster as child processes for the
// console's integration tests: their local sockets in a private folder, the
// console's settings pointing at them, stopped with SIGTERM at the end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "CVeltrixApp.h"
#include "QELRegKey.h"

extern char** environ;

namespace apptest {

// A server program of the stand-in application server, stopped with SIGTERM;
// Freeze and Thaw stop and continue it (SIGSTOP, SIGCONT) as an operator or
// a lost network would: its connections stay open, nothing answers.
class ServerProcess {
public:
    bool Start(std::vector<std::string> args)
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        args.push_back("--ready-fd");
        args.push_back("3");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        int err = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (err != 0) {
            close(fds[0]);
            m_pid = 0;
            return false;
        }
        std::string got;
        pollfd p{fds[0], POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 100) > 0) {
                char buf[256];
                ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                got.append(buf, static_cast<size_t>(n));
            }
        }
        close(fds[0]);
        return got.rfind("ready\n", 0) == 0;
    }
    ~ServerProcess() { Stop(); }
    void Freeze()
    {
        if (m_pid > 0) kill(m_pid, SIGSTOP);
    }
    void Thaw()
    {
        if (m_pid > 0) kill(m_pid, SIGCONT);
    }
    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            kill(m_pid, SIGCONT);  // a frozen server ends too
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = 0;
        }
    }

private:
    pid_t m_pid = 0;
};

// The two servers and the console's settings for them.
class ConsoleServers {
public:
    static inline const std::string kBin = VELTRIX_BINARY_DIR;

    // Call from the test's SetUp, before the console starts.
    void Prepare()
    {
        ASSERT_TRUE(UseServerSettings(runtime.path()));
        QELRegKey multicasterKey(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\MultiCaster", 1);
        multicasterKey.SetValue("LocalPath", kBin + "/src/appserver/multicaster/multicaster");
        multicasterKey.SetValue("StartWaitTime", 10000UL);
    }
    // The request server on the model database (the sample model made
    // afresh unless the database already exists), then the multicaster.
    void Start(bool initSample = true)
    {
        StartRequestServer(initSample);
        ASSERT_TRUE(multicaster.Start({kBin + "/src/appserver/multicaster/multicaster"}));
    }
    void StartRequestServer(bool initSample = true)
    {
        std::vector<std::string> args{kBin + "/src/appserver/reqsvr/qelreqsvr", "--db", DatabasePath()};
        if (initSample) args.push_back("--init-sample");
        args.insert(args.end(), {"--users", std::string(VELTRIX_SOURCE_DIR) + "/data/sample-users.conf", "--listen",
                                 "ncalrpc:[veltrix-reqsvr]"});
        ASSERT_TRUE(reqsvr.Start(args));
    }
    std::string DatabasePath() const { return data / "model.db"; }

    TempDir runtime;
    TempDir data;
    ServerProcess reqsvr;
    ServerProcess multicaster;
};

}  // namespace apptest
