/*
 * Gives a test its own folder and a separately spawned listener process to work on. SetUp prepares
 * the folder and starts the simulator, because Configure needs its port; the test then writes
 * settings, scripts the simulator, calls Start and polls queues and output with WaitFor. Test and
 * service meet through files, signals and the socket. m_pid records the child that TearDown still
 * has to kill and reap.
 */
#pragma once
// Runs the listener program against an in-process stand-in host, with its
// registry, key file, queues and logs in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../eeclient/TestKeys.h"
#include "EEHostSimulator.h"
#include "QELFileQueue.h"
#include "QELRegKey.h"

extern char** environ;

class ListenerHarness : public ::testing::Test {
protected:
    static constexpr const char* kComponent =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Components\\QELZRNListenerSvc";

    void SetUp() override
    {
        char tmpl[] = "/tmp/zrnlistener-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        std::filesystem::create_directories(m_dir + "/reg");
        std::filesystem::create_directories(m_dir + "/logs");
        // Set in this process, so that Key writes to the same registry folder that the child,
        // which inherits the environment, reads.
        setenv("VELTRIX_REGISTRY_DIR", (m_dir + "/reg").c_str(), 1);
        setenv("VELTRIX_SYSTEMD_UNIT_DIR", m_dir.c_str(), 1);
        // A socket inherited from whoever runs the tests would otherwise be passed on to the
        // listener.
        unsetenv("NOTIFY_SOCKET");
        m_keyFile = m_dir + "/keys";
        std::ofstream(m_keyFile) << TestKeyFileText();
        // The listener refuses a key file that others can read, so the mode can't be left to the
        // umask.
        chmod(m_keyFile.c_str(), 0600);
        m_port = m_sim.Start();
        ASSERT_NE(m_port, 0);
    }

    void TearDown() override
    {
        // The check matters: kill with a pid of -1 would signal every process this user may
        // signal.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_sim.Stop();
        // Has to come before the folder is removed, since the output is read from there.
        if (HasFailure())
            std::cerr << "--- listener output ---\n" << Output() << std::endl;
        std::filesystem::remove_all(m_dir);
    }

    QELRegKey Key(const std::string& below)
    {
        return QELRegKey(HKEY_LOCAL_MACHINE, std::string(kComponent) + (below.empty() ? "" : "\\" + below), 1);
    }

    // The usual settings: one host (the simulator), instances name -> Netid.
    void Configure(const std::vector<std::pair<std::string, std::string>>& instances, unsigned long maxEntries = 100000)
    {
        Key("Settings\\Log").SetValue("Directory", m_dir + "/logs");
        // 0 means retries without a limit; the wait below is in milliseconds.
        Key("Settings\\Retry").SetValue("NumMaxRetries", 0ul);
        Key("Settings\\Retry").SetValue("RetryWait", 100ul);
        Key("Settings\\Queue").SetValue("CellSize", 512ul);
        Key("Settings\\Queue").SetValue("MaxEntries", maxEntries);
        Key("Settings\\Cipher").SetValue("KeyFile", m_keyFile);
        QELRegKey host = Key("Settings\\EventEnablers\\127.0.0.1");
        host.SetValue("Enabled", 1ul);
        host.SetValue("Port", static_cast<unsigned long>(m_port));
        for (const auto& [name, netid] : instances) {
            QELRegKey inst = Key("Instances\\" + name);
            inst.SetValue("Netid", netid);
            inst.SetValue("QueuePath", QueuePath(name));
        }
    }

    std::string QueuePath(const std::string& name) const { return m_dir + "/" + name + ".q"; }

    pid_t Spawn(const std::vector<std::string>& args = {})
    {
        const std::string exe = std::string(VELTRIX_BINARY_DIR) + "/src/agents/listener/QELZRNListenerSvc";
        // The pointers refer into exe and args, so both must stay alive and unchanged until
        // posix_spawn has returned.
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        const std::string out = m_dir + "/output.log";
        // Appending keeps the output of earlier runs when a test starts the service again. A test
        // that wants the new run alone removes the file first.
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Must follow the open above: descriptor 2 becomes a copy of what descriptor 1 is by then.
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        return pid;
    }

    // Overwrites m_pid, so an earlier child must have been reaped before, or nothing would end it.
    void Start() { m_pid = Spawn(); }

    // Exit code of a child, or -1 when it did not end within `seconds`.
    static int WaitExit(pid_t pid, int seconds)
    {
        for (int i = 0; i < seconds * 100; ++i) {
            int status = 0;
            // A child ended by a signal gives 128 plus its number, for example 137 for SIGKILL,
            // which can't be mistaken for the -1 of a timeout.
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    int StopService(int seconds = 10)
    {
        kill(m_pid, SIGTERM);
        int rc = WaitExit(m_pid, seconds);
        // After a timeout m_pid is kept, so that TearDown still kills the child.
        if (rc != -1)
            m_pid = -1;
        return rc;
    }

    static bool WaitFor(const std::function<bool()>& done, int seconds = 10)
    {
        for (int i = 0; i < seconds * 100; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last check, for a condition that came true during the final sleep.
        return done();
    }

    std::vector<std::string> Records(const std::string& name) const
    {
        std::vector<std::string> out;
        QELFileQueue q;
        // A queue that can't be opened counts as empty, so tests can poll before the service has
        // created it.
        if (!q.openExisting(QueuePath(name).c_str()))
            return out;
        q.forEach([&](const std::string& r) {
            out.push_back(r);
            return true;
        });
        return out;
    }

    std::string Output() const
    {
        std::ifstream in(m_dir + "/output.log");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The single slot value of a queue record made from "[A=1,B=2,_F1=<v>]".
    static std::string SlotValue(const std::string& rec)
    {
        // The value starts at offset 10, after the part that A and B lead to. A record of 10 bytes
        // or fewer gives an empty string, so a short record shows up as a wrong value and does not
        // throw.
        return rec.size() > 10 ? rec.substr(10) : std::string();
    }

    EEHostSimulator m_sim{TestKeys()};
    uint16_t m_port = 0;
    std::string m_dir;
    std::string m_keyFile;
    pid_t m_pid = -1;
};
