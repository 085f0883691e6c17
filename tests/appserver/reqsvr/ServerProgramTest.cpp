// The qelreqsvr, multicaster and qelchangedriver programs as a starter runs them: arguments,
// readiness, refusals with their exit status, and a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "MulticasterClient.h"
#include "ReqSvrClient.h"
#include "RpcBindingString.h"
#include "SampleModel.h"
#include "StoreFixture.h"

// Runs the built programs as child processes and judges them from outside, by exit status, error
// output, readiness pipe and the answers to client calls. A test starts a child, reads its
// readiness text where it needs a running server, connects a client, then stops the child and
// checks its status. Bindings chosen at run time are learned from the readiness text or from a
// client call, so no port is fixed in advance. The change driver needs a request server, which
// stays up for that whole test.
extern char** environ;

namespace {

const std::string kReqSvr = std::string(VELTRIX_BINARY_DIR) + "/src/appserver/reqsvr/qelreqsvr";
const std::string kMulticaster = std::string(VELTRIX_BINARY_DIR) + "/src/appserver/multicaster/multicaster";
const std::string kChangeDriver = std::string(VELTRIX_BINARY_DIR) + "/src/appserver/changedriver/qelchangedriver";

// A child program with its readiness pipe on descriptor 3 and its standard
// error in a file.
class Child {
public:
    // Starts the program with descriptor 3 as the write end of a pipe and descriptor 2 on errFile.
    // The arguments are taken by value because the argument array points into these strings.
    Child(const std::string& program, std::vector<std::string> args, const std::string& errFile) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        m_ready = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries out these actions in the order they are added, so the copy onto 3 has
        // to come before the original ends are closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        // Only descriptor 3 stays open in the child: the pipe ends themselves
        // would keep the readiness pipe open after the program closed 3.
        for (int fd : fds)
            if (fd != 3) posix_spawn_file_actions_addclose(&actions, fd);
        // Truncating lets successive children share one file name: each check then sees the output
        // of the latest run only.
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        // These pointers stay valid only while args is left alone, which is why the program name
        // is inserted before this loop.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its own write end, or reading would never reach the end of the
        // pipe after the child closes its copy.
        close(fds[1]);
        // posix_spawn returns the error number itself, so zero is the only success.
        if (rc != 0) throw std::runtime_error("spawn " + program);
    }
    ~Child() {
        // A child that was not waited for, for example after a failed ASSERT, is killed and reaped
        // here. After wait() the id is -1, so a process that later got the same number is not hit.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_ready);
    }
    // What the program wrote to its readiness descriptor until it closed it
    // (or exited); "" after the time-out.
    // The wait ends when the program closes the pipe; loading the sample
    // under the sanitizers on a busy machine can take well over ten seconds.
    std::string readiness(int timeoutMs = 60000) {
        std::string out;
        char buf[256];
        for (;;) {
            pollfd p{m_ready, POLLIN, 0};
            // The time-out starts afresh for every poll, and text that arrived before it ran out
            // is still returned.
            if (poll(&p, 1, timeoutMs) <= 0) return out;
            ssize_t n = read(m_ready, buf, sizeof buf);
            if (n <= 0) return out;
            out.append(buf, static_cast<size_t>(n));
        }
    }
    // Exit status, after SIGTERM when `stop`.
    int wait(bool stop) {
        // Without the signal the wait lasts until the program ends by itself, with no time limit,
        // so pass false only for runs that are expected to finish.
        if (stop) kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        // Death by a signal is reported as 128 plus its number, so a program killed by SIGTERM
        // (15) gives 143 and cannot pass for a clean exit of 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = -1;
    int m_ready = -1;
};

// A file that cannot be opened gives an empty string, so a search for an expected message then
// fails.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ServerPrograms : public ::testing::Test {
protected:
    // Children inherit the environment when they are spawned, so this has to be set before the
    // first Child. The programs and the clients in the test then share one fresh directory.
    void SetUp() override { setenv("XDG_RUNTIME_DIR", dir.file("").c_str(), 1); }
    TempDir dir;
};

TEST_F(ServerPrograms, RequestServerRefusesWhatItCannotServe) {
    {
        // The inner block closes the store before any server opens the same database.
        ReqSvrStore s(dir.file("v99.db"), ReqSvrStore::OpenMode::CreateIfMissing);
        s.db().exec("UPDATE schema_info SET value = 99 WHERE name = 'version'");
    }
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 2 stands for arguments refused as such, status 1 for acceptable arguments naming a
    // file that is missing or cannot be used.
    const std::vector<Case> cases = {
        {{"--db", dir.file("missing.db"), "--listen", "ncacn_ip_tcp:127.0.0.1[0]"}, 1, "missing.db"},
        {{"--db", dir.file("v99.db"), "--listen", "ncacn_ip_tcp:127.0.0.1[0]"}, 1, "schema version 99"},
        {{"--db", dir.file("x.db")}, 2, "--listen is required"},
        {{"--listen", "ncacn_ip_tcp:127.0.0.1[0]"}, 2, "--db is required"},
        {{"--db", dir.file("x.db"), "--listen", "ncacn_ip_tcp:192.0.2.1[0]"}, 2, "loopback"},
        {{"--db", dir.file("x.db"), "--listen", "carrier-pigeon"}, 2, "not a binding"},
        {{"--db", dir.file("x.db"), "--init-sample", "--users", dir.file("none.conf"), "--listen",
          "ncacn_ip_tcp:127.0.0.1[0]"}, 1, "none.conf"},
        {{"--db", dir.file("m.db"), "--init-sample", "--model", dir.file("none.sql"), "--listen",
          "ncacn_ip_tcp:127.0.0.1[0]"}, 1, "none.sql"},
        {{"--db", dir.file("x.db"), "--init-sample", "--scale", "0", "--listen", "ncacn_ip_tcp:127.0.0.1[0]"}, 2,
         "bad scale"},
    };
    for (const auto& c : cases) {
        Child p(kReqSvr, c.args, dir.file("err.txt"));
        EXPECT_EQ(p.wait(false), c.status) << c.message;
        EXPECT_NE(slurp(dir.file("err.txt")).find(c.message), std::string::npos) << slurp(dir.file("err.txt"));
    }
}

TEST_F(ServerPrograms, RequestServerServesTheSampleAndStopsOnSigterm) {
    // Port 0 leaves the choice of a free port to the system, so the real one has to be read from
    // the readiness text. The 3 matches the descriptor that Child sets up.
    Child p(kReqSvr,
            {"--db", dir.file("sample.db"), "--init-sample", "--ready-fd", "3", "--probe-interval", "0", "--listen",
             "ncacn_ip_tcp:127.0.0.1[0]", "--listen", "ncalrpc:[test-reqsvr]"},
            dir.file("err.txt"));
    std::string ready = p.readiness();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(ready.rfind("ready\n", 0), 0u) << ready << slurp(dir.file("err.txt"));
    std::string tcp = ready.substr(ready.find("ncacn_ip_tcp:"));
    tcp = tcp.substr(0, tcp.find('\n'));
    auto binding = RpcBindingString::parse(tcp);
    ASSERT_TRUE(binding.has_value()) << ready;
    EXPECT_NE(ready.find("ncalrpc:[test-reqsvr]"), std::string::npos);

    // The demo users come from data/; their passwords are nowhere in the log.
    auto users = SampleModel::readUsers(std::string(VELTRIX_SOURCE_DIR) + "/data/sample-users.conf");
    ReqSvrClient c(nullptr, "127.0.0.1", "ncacn_ip_tcp", 0, 2000, 2);
    // The client was built with endpoint 0, so the port just learned has to be set before
    // initialize().
    c.SetEndpoint(binding->endpoint);
    ASSERT_TRUE(c.initialize());
    for (const auto& u : users) {
        int32_t level = 0;
        ASSERT_EQ(c.Login(nullptr, u.name.c_str(), u.password.c_str(), "", "ncalrpc:[nobody]", &level, nullptr, nullptr),
                  QEL_RET_SUCCESS);
        EXPECT_EQ(level, u.authority);
    }
    tagSTRUCT_OBJID root{0, 0};
    tagLOB* lob = nullptr;
    ASSERT_EQ(c.FindObj(&root, &lob), QEL_RET_SUCCESS);
    EXPECT_STREQ(lob->name, "Root");
    QELXmit::release(lob);
    int32_t level = 0;
    EXPECT_NE(c.Login(nullptr, users[0].name.c_str(), "wrong", "", "ncalrpc:[x]", &level, nullptr, nullptr),
              QEL_RET_SUCCESS);
    // Stopping the server before its log is read means the search for passwords covers its whole
    // output, shutdown included.
    EXPECT_EQ(p.wait(true), 0);
    std::string log = slurp(dir.file("err.txt"));
    for (const auto& u : users) EXPECT_EQ(log.find(u.password), std::string::npos);

    // A second start with the same database keeps the model it has.
    Child again(kReqSvr, {"--db", dir.file("sample.db"), "--ready-fd", "3", "--listen", "ncacn_ip_tcp:127.0.0.1[0]"},
                dir.file("err2.txt"));
    EXPECT_EQ(again.readiness().rfind("ready\n", 0), 0u) << slurp(dir.file("err2.txt"));
    EXPECT_EQ(again.wait(true), 0);
}

TEST_F(ServerPrograms, ChangeDriverRunsItsCountOrUntilSigtermAndRefusesBadArguments) {
    Child server(kReqSvr,
                 {"--db", dir.file("sample.db"), "--init-sample", "--ready-fd", "3", "--probe-interval", "0",
                  "--listen", "ncacn_ip_tcp:127.0.0.1[0]"},
                 dir.file("server.txt"));
    const std::string ready = server.readiness();
    ASSERT_EQ(ready.rfind("ready\n", 0), 0u) << slurp(dir.file("server.txt"));
    std::string tcp = ready.substr(ready.find("ncacn_ip_tcp:"));
    tcp = tcp.substr(0, tcp.find('\n'));
    const std::string users = std::string(VELTRIX_SOURCE_DIR) + "/data/sample-users.conf";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Several rows give no --users and still expect the complaint about a number, so these values
    // have to be checked before missing users are reported.
    const std::vector<Case> cases = {
        {{"--server", tcp, "--users", users, "--rate", "500", "--count", "5"}, 0, "objects and 3 lines of business"},
        {{"--users", users}, 2, "--server is required"},
        {{"--server", "ncacn_ip_tcp:192.0.2.1[7730]", "--users", users}, 2, "on this machine only"},
        {{"--server", tcp, "--rate", "fast"}, 2, "bad option --rate fast"},
        {{"--server", tcp, "--count", "0"}, 2, "above 0"},
        {{"--server", tcp, "--users", users, "--rate", "500", "--count", "6", "--changers", "3"}, 0,
         "objects and 3 lines of business"},
        {{"--server", tcp, "--changers", "0"}, 2, "changers must be at least 1"},
        {{"--server", tcp, "--changers", "2.5"}, 2, "bad option --changers 2.5"},
        {{"--server", tcp, "--users", users, "--user", "nobody"}, 1, "cannot log in"},
    };
    for (const auto& c : cases) {
        Child p(kChangeDriver, c.args, dir.file("err.txt"));
        EXPECT_EQ(p.wait(false), c.status) << c.message;
        EXPECT_NE(slurp(dir.file("err.txt")).find(c.message), std::string::npos) << slurp(dir.file("err.txt"));
    }
    // This count cannot be reached in the half second below, so the exit status of 0 comes from
    // the handling of SIGTERM.
    Child endless(kChangeDriver, {"--server", tcp, "--users", users, "--rate", "20", "--count", "100000"},
                  dir.file("err.txt"));
    // No readiness pipe is used for the driver, so a fixed pause gives it time to start; a signal
    // arriving too early would end it with 143.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(endless.wait(true), 0);
    EXPECT_EQ(server.wait(true), 0);
}

TEST_F(ServerPrograms, MulticasterSignalsReadinessAndServes) {
    Child p(kMulticaster, {"--endpoint", "test-mc", "--tcp-endpoint", "0", "--ready-fd", "3"}, dir.file("err.txt"));
    // The whole text is compared here, because the multicaster reports no bindings on the pipe;
    // its TCP binding is asked for below.
    ASSERT_EQ(p.readiness(), "ready\n") << slurp(dir.file("err.txt"));
    MulticasterClient local("Workstation", nullptr, nullptr, "test-mc");
    ASSERT_TRUE(local.initialize());
    // Starting from 1 shows that the call itself wrote the zero.
    error_status_t st = 1;
    EXPECT_EQ(local.Alive(&st), QEL_RET_SUCCESS);
    EXPECT_EQ(st, 0u);
    char* tcp = nullptr;
    ASSERT_EQ(local.GetBindingString("ncacn_ip_tcp", &tcp, &st), QEL_RET_SUCCESS);
    ASSERT_NE(tcp, nullptr);
    // The TCP binding a console gets names the publishing object first.
    const std::string tcpText = tcp;
    const size_t at = tcpText.find('@');
    ASSERT_NE(at, std::string::npos) << tcpText;
    // 23 is the length of the text up to and including the bracket; the port after it varies from
    // run to run.
    EXPECT_EQ(tcpText.compare(at + 1, 23, "ncacn_ip_tcp:127.0.0.1["), 0) << tcpText;
    EXPECT_EQ(slurp(dir.file("err.txt")).find(tcpText.substr(0, at)), std::string::npos);  // never logged
    // Consoles log in over "ncalrpc" only, with local notification endpoints.
    auto remote = MulticasterClient::fromBinding("Workstation", tcp);
    MulticasterClient::Free(tcp);
    ASSERT_TRUE(remote && remote->initialize());
    // Each of the two refused logins has one thing wrong: the first comes over TCP with a local
    // notification endpoint, the second comes locally with a TCP one. The same name and password
    // succeed once both are local.
    EXPECT_NE(remote->Login("admin", "pw", "ncalrpc:[console]", &st), QEL_RET_SUCCESS);
    EXPECT_NE(local.Login("admin", "pw", "ncacn_ip_tcp:198.51.100.7[80]", &st), QEL_RET_SUCCESS);
    EXPECT_EQ(local.Login("admin", "pw", "ncalrpc:[console]", &st), QEL_RET_SUCCESS);
    EXPECT_EQ(local.Logout("admin", "ncalrpc:[console]", &st), QEL_RET_SUCCESS);
    // The first logout ended the login, so repeating it has to fail.
    EXPECT_NE(local.Logout("admin", "ncalrpc:[console]", &st), QEL_RET_SUCCESS);
    EXPECT_EQ(p.wait(true), 0);
}

}  // namespace
