// Real peers: Impacket's DCE RPC client drives our notification server, and
// our client calls an Impacket server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EchoInterface.h"
#include "NotifyRecordDump.h"
#include "NotifySamples.h"
#include "QELNotifyInterfaces.h"
#include "RpcBindingHandle.h"
#include "RpcStatus.h"
#include "RpcTestSupport.h"
#include "ServerBase.h"

extern char** environ;

namespace {

using namespace notifytest;

const char* const kPython = "/usr/bin/python3";

// A peer script started with the system interpreter; its output is kept.
class Peer {
public:
    // args[0] is a script name under tests/peers and the other entries are its arguments. The
    // inserted pair is built from args[0] before the vector changes; erasing index 2 then drops
    // the bare name, so {"rpc_notify_client.py", "5000"} becomes interpreter, full script path,
    // "5000". If the pipe or the spawn fails, m_pid is -1 and started() reports false.
    explicit Peer(std::vector<std::string> args)
    {
        args.insert(args.begin(), {kPython, std::string(VELTRIX_SOURCE_DIR) + "/tests/peers/" + args[0]});
        args.erase(args.begin() + 2);
        int fds[2];
        // Close-on-exec keeps the child from inheriting the raw pipe ends; the copies made as
        // descriptors 1 and 2 do not carry the flag and survive the exec.
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, kPython, &fa, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        // The parent must drop its write end, or read() would not report the end of the output
        // once the child has exited.
        close(fds[1]);
        m_out = fds[0];
    }
    // A peer not yet waited for, such as the echo server, is terminated and reaped here. m_done
    // prevents a signal to a pid that wait() has already released.
    ~Peer()
    {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGTERM);
            wait();
        }
        if (m_out >= 0) close(m_out);
    }
    // Reads one line of the peer's output (without the newline); false at the end.
    bool readLine(std::string& line)
    {
        line.clear();
        char c;
        // Reading byte by byte leaves what follows the newline in the pipe for the next call. A
        // last line without a newline still counts as a line.
        while (read(m_out, &c, 1) == 1) {
            if (c == '\n') return true;
            line += c;
        }
        return !line.empty();
    }
    // Collects the rest of the output and the exit status.
    int wait()
    {
        // Draining to the end comes before waitpid: a child that fills the pipe would otherwise
        // block on its write and not exit. A child ended by a signal yields -1.
        std::string line;
        while (readLine(line)) m_output += line + "\n";
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_done = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return m_output; }
    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_done = false;
    std::string m_output;
};

bool impacketAvailable()
{
    return access(kPython, X_OK) == 0 &&
           std::system("/usr/bin/python3 -c 'import impacket.dcerpc.v5.rpcrt' >/dev/null 2>&1") == 0;
}

TEST(RpcPeer, ImpacketClientCallsEveryNotificationProcedure)
{
    if (!impacketAvailable()) GTEST_SKIP() << "python3-impacket is not installed";
    RecordingHandler handler;
    auto target = [&handler]() -> QELNotifyHandler* { return &handler; };
    ServerBase server("NotifyHandler", nullptr);
    ASSERT_TRUE(server.AddProtocol(RpcBindingString::kTcp, nullptr, 20));
    ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::ModelNotifications(target)));
    ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::Probes(target)));
    ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::Invalidations(target)));
    ASSERT_TRUE(server.Run(1, 20, 1));
    // AddProtocol was given no endpoint, so the one in use is read back from the server and its
    // endpoint part is handed to the script.
    QELString binding;
    ASSERT_TRUE(server.GetBindingString(RpcBindingString::kTcp, binding));
    auto b = RpcBindingString::parse(binding);

    Peer peer({"rpc_notify_client.py", b->endpoint});
    ASSERT_TRUE(peer.started());
    // The client has exited before the recorded calls are compared, and its collected output goes
    // into the failure messages.
    int status = peer.wait();
    EXPECT_EQ(status, 0) << peer.output();

    // The peer sends the same values as the samples, marshalled by itself.
    Samples s;
    const std::vector<std::string> expected{
        "OnNotifyCreateObj " + dump(&s.origin) + " " + dump(&s.createV),
        "OnNotifyDeleteObj noorigin " + dump(&s.idV),
        "OnNotifyRenameObj noorigin " + dump(&s.renameV),
        "OnNotifyCopyObjTo " + dump(&s.origin) + " " + dump(&s.copyV),
        "OnNotifyMoveObjTo noorigin " + dump(&s.moveV),
        "OnNotifyCreateLinks noorigin " + dump(&s.linkV),
        "OnNotifyDeleteLinks noorigin {0:}",
        "QELOnNotifyObjAttrsChange noorigin " + dump(&s.changeV),
        "OnNotifyObjTypeAttrsChange noorigin " + dump(&s.typeChangeV),
        "OnNotifyObjAttrValue (7,2) 11=" + dump(&s.values[12]),
        "QELOnNotifyObjsInvalidate noorigin {0:}",
        "QELOnNotifyObjAttrsInvalidate " + dump(&s.origin) + " " + dump(&s.changeV),
        "OnProbe 0",
        "OnProbe 1",
        "OnProbe 2",
        "OnNotifyCreateLinks noorigin " + dump(&s.linkV),
    };
    auto calls = handler.calls();
    // Asserting the count first keeps calls[i] within bounds in the loop below.
    ASSERT_EQ(calls.size(), expected.size()) << peer.output();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(calls[i], expected[i]) << "call " << i;
}

TEST(RpcPeer, OurClientCallsAnImpacketServer)
{
    if (!impacketAvailable()) GTEST_SKIP() << "python3-impacket is not installed";
    Peer peer({"rpc_echo_server.py"});
    ASSERT_TRUE(peer.started());
    std::string line;
    // The script's first line tells its port, so reading it also waits until the server has one.
    // From "port 4711", substr(5) leaves "4711".
    ASSERT_TRUE(peer.readLine(line));
    ASSERT_TRUE(line.starts_with("port ")) << line;
    QELString binding = "ncacn_ip_tcp:127.0.0.1[" + line.substr(5) + "]";

    RpcBindingHandle h(binding, echo::kId, {.waitTimeMs = 2000, .callTimeoutMs = 10000});
    // The expected answers are 42, 0 and 0x7FFFFFFF; the last argument is the largest whose v + 1
    // still fits in int32_t.
    for (int32_t v : {41, -1, 0x7FFFFFFE}) {
        NdrWriter in;
        in.param([&] { in.i32(v); });
        RpcReply reply;
        ASSERT_EQ(h.Call(0, in, reply), RpcStatus::Ok) << h.LastError();
        NdrReader r = reply.reader();
        int32_t out = 0;
        r.param([&] { out = r.i32(); });
        EXPECT_EQ(out, v + 1);
    }
    // The reply should hold "xirtleV" and the byte sum 750. Seven bytes end off a four-byte
    // boundary, so reading the sum also depends on both sides agreeing on NDR alignment.
    std::vector<uint8_t> data{'V', 'e', 'l', 't', 'r', 'i', 'x'};
    NdrWriter in;
    in.param([&] { echo::writeBytes(in, data); });
    RpcReply reply;
    ASSERT_EQ(h.Call(1, in, reply), RpcStatus::Ok) << h.LastError();
    NdrReader r = reply.reader();
    std::vector<uint8_t> rev;
    uint32_t sum = 0;
    r.param([&] { rev = echo::readBytes(r); });
    r.param([&] { sum = r.u32(); });
    EXPECT_EQ(rev, std::vector<uint8_t>(data.rbegin(), data.rend()));
    EXPECT_EQ(sum, std::accumulate(data.begin(), data.end(), 0u));

    // An operation the Impacket server does not offer comes back as its fault.
    RpcReply none;
    EXPECT_NE(h.Call(5, nullptr, 0, none), RpcStatus::Ok);
    // The Impacket server serves one connection at a time: after ours is
    // closed, the next call connects and binds again.
    h.Close();
    NdrWriter again;
    again.param([&] { again.i32(1); });
    ASSERT_EQ(h.Call(0, again, reply), RpcStatus::Ok) << h.LastError();
    NdrReader r2 = reply.reader();
    EXPECT_EQ(r2.i32(), 2);
}

}  // namespace
