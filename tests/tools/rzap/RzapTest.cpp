// rzap against a remote-execution server of the test's own: the command
// line, starts and kills, and what the server refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../fixtures/TempDir.h"
#include "../ToolRun.h"
#include "QELRExecServer.h"
#include "QELRegKey.h"
#include "RpcLocalEndpoint.h"

extern char** environ;

namespace {

const std::string kRzap = std::string(VELTRIX_BINARY_DIR) + "/src/tools/rzap/rzap";

// Reads what a started program writes into the pipe, waiting at most 10 s.
std::string readPipe(const std::string& fifo)
{
    // A blocking open would wait for a writer and hang the test if the program never started.
    // Opened this way, the waiting is left to poll, whose time limit holds.
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::string text;
    pollfd p{fd, POLLIN, 0};
    while (fd >= 0 && poll(&p, 1, 10000) > 0) {
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<size_t>(n));
        } else if (!text.empty()) {
            // Without data, read gives 0 when no writer has the pipe open, or -1. Before the first
            // text that only means waiting on; after it the program has finished writing.
            break;
        }
    }
    if (fd >= 0) close(fd);
    return text;
}

// Gives each test its own registry folder, endpoint name, program folder and a server running
// inside the test process. The client is the real rzap program, started as a child, which finds
// the server through the endpoint stored in the registry.
class Rzap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the first use of the registry. The rzap processes inherit the variable
        // because runTool passes on the environment of the test.
        setenv("VELTRIX_REGISTRY_DIR", registry.file("").c_str(), 1);
        endpoint = RpcLocalEndpoint::freshName();
        QELRegKey(HKEY_CURRENT_USER, QELRExecAuth::kSettingsKey, 1).SetValue("Endpoint", endpoint);
        std::filesystem::create_directory(folder);
        // The script takes the pipe's path as its first word and writes its working folder and the
        // remaining words to it, each followed by a bar. "writer <pipe> a b" gives
        // "<folder>|a|b|", so the bars show where one word ends and a blank inside a word is kept.
        std::ofstream(folder + "/writer") << "#!/bin/sh\np=$1\nshift\nprintf '%s|' \"$PWD\" \"$@\" > \"$p\"\n";
        chmod((folder + "/writer").c_str(), 0755);
        // A name inside the folder whose target lies outside it, used by the test of refused
        // programs.
        std::filesystem::create_symlink("/bin/sh", folder + "/shell");
        fifo = dir.file("pipe");
        mkfifo(fifo.c_str(), 0600);
        QELRExecServer::Options o;
        o.localEndpoint = endpoint;
        o.programFolder = folder;
        server = std::make_unique<QELRExecServer>(o);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override { server->Stop(); }

    ToolResult rzap(std::vector<std::string> args, const std::string& argv0 = kRzap)
    {
        args.insert(args.begin(), argv0);
        // The file that runs is the built rzap in every case; argv0 is only the name the program
        // sees as its own and prints in its usage.
        return runTool(args, {}, kRzap);
    }

    TempDir registry;
    TempDir dir;
    // Built from dir, so dir must stay declared before it.
    std::string folder = dir.file("programs");
    std::string fifo;
    std::string endpoint;
    std::unique_ptr<QELRExecServer> server;
};

}  // namespace

TEST_F(Rzap, BadCommandLinesPrintTheUsageAndContactNobody)
{
    const std::string usage = "Usage: rzap <host> {-start <command...> | -kill <pid>... }\n";
    // In order: no process id, a name starting with a digit, an IPv4 address of three parts, a
    // letter that is no hex digit, an IPv6 address in brackets, a switch without its dash, no
    // switch, and no words at all.
    const std::vector<std::string> cases[] = {{"localhost", "-kill"},
                                              {"9host", "-kill", "12"},
                                              {"10.0.0", "-kill", "12"},
                                              {"::g", "-kill", "12"},
                                              {"[::1]", "-kill", "12"},
                                              {"localhost", "kill", "12"},
                                              {"localhost"},
                                              {}};
    for (const auto& c : cases) {
        ToolResult r = rzap(c, "rzap");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, usage);
        EXPECT_EQ(r.out, "");
    }
    // The program is named by what stands behind the last backslash.
    EXPECT_EQ(rzap({"localhost"}, "C:\\tools\\rzap.exe").err,
              "Usage: rzap.exe <host> {-start <command...> | -kill <pid>... }\n");
    // A forward slash does not separate here, so the whole path is printed.
    EXPECT_EQ(rzap({"localhost"}, "/opt/tools/rzap").err,
              "Usage: /opt/tools/rzap <host> {-start <command...> | -kill <pid>... }\n");
}

TEST_F(Rzap, AServerThatCannotBeReachedEndsWithTwo)
{
    // Overwrites the endpoint that SetUp stored with a name nobody listens on. The server of the
    // fixture keeps running, but rzap can no longer find it.
    QELRegKey(HKEY_CURRENT_USER, QELRExecAuth::kSettingsKey, 1).SetValue("Endpoint", RpcLocalEndpoint::freshName());
    ToolResult r = rzap({"localhost", "-s", "writer"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Could not contact QELRExecServer on host \"localhost\"\n");
}

TEST_F(Rzap, StartsAProgramOfTheFolderWithItsWords)
{
    // The switch may be written in full or as one letter, with a dash or a slash, and in either
    // case.
    for (const char* sw : {"-start", "/S", "-s"}) {
        ToolResult r = rzap({"localhost", sw, "writer", fifo, "two words", "x"});
        EXPECT_EQ(r.exitCode, 0) << sw;
        EXPECT_EQ(r.out, "") << sw;
        // The pipe is opened for reading only after rzap has returned. Until then the script waits
        // in opening it for writing, so a start is answered without waiting for the program to
        // end.
        EXPECT_EQ(readPipe(fifo), folder + "|two words|x|") << sw;
    }
}

TEST_F(Rzap, HostsMayBeGivenByTheirAddresses)
{
    for (const char* host : {"127.0.0.1", "::1"}) {
        // The host is also passed as a word to the script, so the text read back belongs to this
        // round and not to the one before.
        ToolResult r = rzap({host, "-s", "writer", fifo, host});
        EXPECT_EQ(r.exitCode, 0) << host << r.err;
        EXPECT_EQ(readPipe(fifo), folder + "|" + host + "|") << host;
    }
}

TEST_F(Rzap, ProgramPathsWithASlashAreFoundInTheFolderOnly)
{
    std::filesystem::create_directory(folder + "/bin");
    std::filesystem::copy_file(folder + "/writer", folder + "/bin/tool");
    // The place a path leads to decides, not its spelling: "../programs/writer" leaves the folder
    // and comes back, and the absolute path points into it. Even for "bin/tool" the working folder
    // is the program folder itself.
    const std::string programs[] = {"./writer", "bin/tool", "bin/../writer", "../programs/writer", folder + "/writer"};
    for (const auto& program : programs) {
        ToolResult r = rzap({"localhost", "-start", program, fifo});
        EXPECT_EQ(r.exitCode, 0) << program;
        EXPECT_EQ(r.out, "") << program;
        EXPECT_EQ(readPipe(fifo), folder + "|") << program;
    }
}

TEST_F(Rzap, AbsentAndForbiddenProgramsGetOneAnswer)
{
    std::ofstream(folder + "/data") << "not a program\n";
    const std::string outside = dir.file("outside");
    std::ofstream(outside) << "#!/bin/sh\n";
    // Executable on purpose, so that its place is the only reason for the refusal.
    chmod(outside.c_str(), 0755);
    const std::string programs[] = {
        "/bin/sh",              // outside, absolute
        "shell",                // a link out of the folder
        "../outside",           // outside, next to the folder
        outside,                //
        "../programs/../../x",  // absent, outside
        "missing",              // absent, inside
        "data",                 // not executable
        "bin",                  // not a file
        ".",                    // the folder itself
        "",                     //
    };
    std::filesystem::create_directory(folder + "/bin");
    for (const auto& program : programs) {
        ToolResult r = rzap({"localhost", "-start", program, "-c", "id"});
        EXPECT_EQ(r.exitCode, 0) << program;
        // The answer is the same for a file that exists outside and for one that does not exist,
        // so the caller learns nothing about files outside the folder. The refusal is printed on
        // standard output and the exit code stays 0, unlike that of a refused kill.
        EXPECT_EQ(r.out, "ExecSvc errno=2: " + program + ": no such program in the program folder\n") << program;
    }
}

TEST_F(Rzap, KillsEachProcessIdInTurnAndSaysWhatTheServerRefused)
{
    // The process is a child of the test, so waitpid can tell how it ended. It ends by itself
    // after 60 seconds if nothing kills it.
    auto sleeper = [] {
        pid_t child = 0;
        char* argv[] = {const_cast<char*>("/bin/sleep"), const_cast<char*>("60"), nullptr};
        EXPECT_EQ(posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv, environ), 0);
        return child;
    };
    auto killed = [](pid_t child) {
        int status = 0;
        // Waits for the end of the child and collects it. A sleep that ran its full time exits
        // normally and gives false.
        return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };

    // Every kill done: nothing more is said, and the exit code is 0.
    pid_t child = sleeper();
    ToolResult r = rzap({"localhost", "-k", std::to_string(child)});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Kill localhost PID " + std::to_string(child) + "\n");
    EXPECT_TRUE(killed(child));

    // A refusal is printed with the server's answer after its id, the
    // other ids are still sent, and the exit code says that one failed.
    child = sleeper();
    // "abc" is sent as 0, which the server refuses with EINVAL (22). 2147483632 is 0x7ffffff0, far
    // above the highest process id of Linux, so it gives ESRCH (3).
    r = rzap({"localhost", "-KILL", "abc", std::to_string(child), "2147483632"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "Kill localhost PID 0\nKillSvc errno=22: Invalid argument\n"
                     "Kill localhost PID " + std::to_string(child) + "\n"
                     "Kill localhost PID 2147483632\nKillSvc errno=3: No such process\n");
    EXPECT_TRUE(killed(child));
}

TEST_F(Rzap, ASwitchOfNoKnownKindDoesNothing)
{
    ToolResult r = rzap({"localhost", "-x", "writer", fifo});
    // An unknown switch is not treated as a bad command line: no usage is printed and the exit
    // code is 0.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(RExecServer, KillsNoGroupNoInitAndNotItself)
{
    QELRExecServer server({});
    RpcCallContext call;
    // For the system's kill, 0 means the caller's own process group and -1 every process it may
    // signal; 1 is init, and the last id is the test itself. The server need not be started, as
    // Kill is called directly.
    for (int32_t pid : {0, -1, 1, static_cast<int32_t>(getpid())}) EXPECT_EQ(server.Kill(call, pid), -EINVAL) << pid;
    EXPECT_EQ(server.Kill(call, 0x7ffffff0), -ESRCH);
}

// The id of a checked process that ends and goes to another process of the
// same user before the signal: the other process lives. Choosing the next
// process id needs the right to write the kernel's last id.
TEST(RExecServer, AnIdTakenAgainAfterTheCheckKillsNothing)
{
    const char* lastPid = "/proc/sys/kernel/ns_last_pid";
    if (access(lastPid, W_OK) != 0) GTEST_SKIP() << "the next process id cannot be chosen here";
    auto sleeper = [] {
        pid_t child = 0;
        char* argv[] = {const_cast<char*>("/bin/sleep"), const_cast<char*>("60"), nullptr};
        // The -1 of a failed start keeps the tests for "> 0" below from waiting for or killing
        // anything.
        return posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv, environ) == 0 ? child : -1;
    };
    auto end = [](pid_t child) {
        int status = 0;
        kill(child, SIGKILL);
        // Collecting the child is what frees its id: an ended process that nobody has waited for
        // still holds it.
        waitpid(child, &status, 0);
    };
    const pid_t first = sleeper();
    ASSERT_GT(first, 1);
    pid_t second = -1;
    QELRExecServer server({});
    // The hook runs inside Kill, after the check of the id and before the signal. Here it ends the
    // checked process and starts others until one has got the same id.
    server.SetCheckedHook([&](int32_t pid) {
        end(first);
        // Other programs of the machine may take the id first: try again.
        for (int tries = 0; tries < 100 && second != pid; ++tries) {
            if (second > 0) end(second);
            // The kernel gives out the number after the last one, so writing pid - 1 makes pid the
            // next, provided it is free.
            std::ofstream(lastPid) << pid - 1;
            second = sleeper();
        }
    });
    RpcCallContext call;
    EXPECT_EQ(server.Kill(call, first), -ESRCH);
    // Without this the test would prove nothing: if the id had stayed free, Kill would answer
    // -ESRCH just the same.
    ASSERT_EQ(second, first) << "the id was not given again";
    int status = 0;
    // With WNOHANG, 0 means that the child exists and has not ended. Had the signal reached it,
    // its id could come back instead.
    EXPECT_EQ(waitpid(second, &status, WNOHANG), 0) << "the process that took the id was killed";
    end(second);
}

TEST(RExecServer, OverTcpOnlyHoldersOfTheKeyAreServed)
{
    TempDir dir;
    const std::string folder = dir.file("p");
    std::filesystem::create_directory(folder);
    std::ofstream(folder + "/ok") << "#!/bin/sh\nexit 0\n";
    chmod((folder + "/ok").c_str(), 0755);
    QELRExecServer::Options o;
    o.localEndpoint = "";
    o.tcpEndpoint = "0";
    o.programFolder = folder;
    o.key = std::vector<uint8_t>(32, 7);
    QELRExecServer server(o);
    ASSERT_TRUE(server.Start());
    QELString binding = server.BindingString("ncacn_ip_tcp");
    // The port stands between the brackets: for "[5000]" the text starts one behind the opening
    // bracket and is 5 - 0 - 1 = 4 characters long.
    const std::string port = binding.substr(binding.find('[') + 1, binding.find(']') - binding.find('[') - 1);

    struct Case {
        // The server's own key, another key of the same length, and none.
        std::vector<uint8_t> key;
        bool served;
    } cases[] = {{std::vector<uint8_t>(32, 7), true}, {std::vector<uint8_t>(32, 8), false}, {{}, false}};
    for (const auto& c : cases) {
        QELRExecClient client("test", "127.0.0.1", "ncacn_ip_tcp", port.c_str());
        client.SetKey(c.key);
        // Succeeds with a wrong or absent key too; the refusal shows only in the calls that
        // follow.
        ASSERT_TRUE(client.initialize());
        char* argv[] = {const_cast<char*>("ok"), nullptr};
        uint32_t err = 0;
        QELString message;
        int32_t result = client.ExecSvc(argv, &err, &message);
        EXPECT_EQ(result > 0, c.served) << message;
        // 13 is EACCES, the same error that KillSvc returns as a negative number.
        EXPECT_EQ(err, c.served ? 0u : 13u);
        if (!c.served) {
            EXPECT_EQ(client.KillSvc(0x7ffffff0), -EACCES);
        }
    }
    server.Stop();
    // No key, no TCP.
    o.key.clear();
    // The TCP endpoint is still set in the options, so the missing key alone makes Start fail.
    EXPECT_FALSE(QELRExecServer(o).Start());
}
