/*
 * Answers three remote operations: hand out a challenge, start a program, kill a process. A caller
 * that needs a proof first asks for a challenge, then sends it back with a proof that covers the
 * operation and its arguments. The handlers in makeInterface decode the request, ask trusted, and
 * only then call Exec or Kill; Exec has resolve turn the first word into a path before it spawns.
 * The open challenges are shared between calls and guarded by m_mutex, while the options and the
 * resolved folder are set in the constructor and only read afterwards.
 */
#include "QELRExecServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "QELLog.h"
#include "RpcStatus.h"

extern char** environ;

namespace {
constexpr size_t kMaxChallenges = 1024;
constexpr auto kChallengeLife = std::chrono::seconds(60);
constexpr uint32_t kMaxWords = 1024;

// Challenge and proof travel together as one parameter, ahead of the operation's own arguments, so
// a handler must call this before it reads anything else.
QELRExecAuth::Challenge readChallenge(NdrReader& in, QELRExecAuth::Proof& proof)
{
    QELRExecAuth::Challenge c{};
    in.param([&] {
        in.bytes(c.data(), c.size());
        in.bytes(proof.data(), proof.size());
    });
    return c;
}
}  // namespace

QELRExecServer::QELRExecServer(Options options) : m_options(std::move(options)), m_server("QELRExecServer", this)
{
    // Resolved once, so that resolve can compare it with other realpath results. If the folder
    // cannot be resolved, m_folder stays empty and resolve refuses every name.
    if (!m_options.programFolder.empty()) {
        char resolved[PATH_MAX];
        if (realpath(m_options.programFolder.c_str(), resolved)) m_folder = resolved;
    }
}

QELRExecServer::~QELRExecServer()
{
    Stop();
}

bool QELRExecServer::Start()
{
    // Checked before any endpoint is added, so a server asked for TCP without a key does not open
    // its local endpoint either.
    if (!m_options.tcpEndpoint.empty() && m_options.key.empty()) return false;
    m_server.AddInterface(makeInterface());
    if (!m_options.localEndpoint.empty() &&
        !m_server.AddProtocol("ncalrpc", m_options.localEndpoint.c_str(), m_options.maxCalls))
        return false;
    if (!m_options.tcpEndpoint.empty()) {
        m_server.SetTcpListenHost(m_options.tcpHost);
        if (!m_server.AddProtocol("ncacn_ip_tcp", m_options.tcpEndpoint.c_str(), m_options.maxCalls)) return false;
    }
    return m_server.Run(1, m_options.maxCalls, 1);
}

void QELRExecServer::Stop()
{
    m_server.Stop();
}

QELString QELRExecServer::BindingString(const char* protseq) const
{
    QELString b;
    m_server.GetBindingString(protseq, b);
    return b;
}

QELRExecAuth::Challenge QELRExecServer::issueChallenge()
{
    auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Expired challenges are dropped here, when a new one is issued; there is no timer for it.
    for (auto it = m_challenges.begin(); it != m_challenges.end();)
        it = it->second < now ? m_challenges.erase(it) : std::next(it);
    // The map is ordered by challenge, not by time, so at the limit the entry with the smallest
    // value goes, whatever its age. A request that still relies on it will be refused.
    if (m_challenges.size() >= kMaxChallenges) m_challenges.erase(m_challenges.begin());
    QELRExecAuth::Challenge c = QELRExecAuth::NewChallenge();
    m_challenges[c] = now + kChallengeLife;
    return c;
}

bool QELRExecServer::trusted(const RpcCallContext& call, uint8_t op, const QELRExecAuth::Challenge& challenge,
                             const std::vector<uint8_t>& request, const QELRExecAuth::Proof& proof)
{
    // The run time serves "ncalrpc" to peers of this uid only.
    if (call.protseq == "ncalrpc" && call.peerUid == static_cast<long>(geteuid())) return true;
    if (m_options.key.empty()) return false;
    {
        // The lock covers only the lookup and the removal; the proof is computed outside it.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_challenges.find(challenge);
        if (it == m_challenges.end() || it->second < std::chrono::steady_clock::now()) return false;
        // Removed before the proof is checked, so a wrong proof uses the challenge up too and the
        // caller has to ask for a new one.
        m_challenges.erase(it);
    }
    return QELRExecAuth::Verify(m_options.key, op, challenge, request, proof);
}

std::string QELRExecServer::resolve(const std::string& word, uint32_t& err, std::string& message) const
{
    if (m_folder.empty()) {
        err = EACCES;
        message = ": no program folder is configured";
        return {};
    }
    // Every name, with a slash or without, is a path inside the folder; an
    // absolute one must name the folder itself. Whether a name is absent or
    // lies outside gets one answer, so that a caller learns nothing about
    // files beyond the folder.
    std::string candidate;
    // With the folder "/opt/tools", "bin/x" becomes "/opt/tools/bin/x" and "/opt/tools/x" stays as
    // it is. "/opt/tools2/x" leaves candidate empty, because the slash is part of the compared
    // prefix.
    if (word.empty() || word[0] != '/')
        candidate = m_folder + "/" + word;
    else if (word.compare(0, m_folder.size() + 1, m_folder + "/") == 0)
        candidate = word;
    char resolved[PATH_MAX];
    struct stat st {};
    // realpath has followed links and "..", so the prefix is compared again on the result: "../x"
    // or a link that leads out of the folder fails here. The order matters, as resolved is filled
    // only once realpath has succeeded.
    if (candidate.empty() || !realpath(candidate.c_str(), resolved) ||
        std::string_view(resolved).substr(0, m_folder.size() + 1) != m_folder + "/" || stat(resolved, &st) != 0 ||
        !S_ISREG(st.st_mode) || access(resolved, X_OK) != 0) {
        err = ENOENT;
        message = ": " + word + ": no such program in the program folder";
        return {};
    }
    return resolved;
}

// Returns the id of the started process, or -1 with err set to an errno value and message to a
// text that begins with a colon.
int32_t QELRExecServer::Exec(const RpcCallContext&, const std::vector<std::string>& words, uint32_t& err,
                             std::string& message)
{
    if (words.empty()) {
        err = EINVAL;
        message = ": no program named";
        return -1;
    }
    std::string path = resolve(words[0], err, message);
    if (path.empty()) return -1;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The change of folder does not affect which program is started, since path is absolute.
    posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A spawned program inherits the signal mask of the calling thread. The empty set keeps
    // signals that are blocked here from being blocked there.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> argv;
    // The pointers lead into words, which outlives the spawn. The program sees its name as the
    // caller wrote it, not the resolved path.
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number itself, so rc is used and not errno.
    if (rc != 0) {
        err = static_cast<uint32_t>(rc);
        message = ": " + words[0] + ": " + std::strerror(rc);
        return -1;
    }
    // Reaped when it ends, so that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    QELLog::Write(2, __FILE__, __LINE__, "QELRExecServer::Exec: started " + path + " as " + std::to_string(pid));
    return pid;
}

// Returns 0 or a negative errno value. Each step runs only while result is still 0, so the first
// failure is the one reported and the descriptor is closed on every path after it was opened.
int32_t QELRExecServer::Kill(const RpcCallContext&, int32_t pid)
{
    // Never a process group, every process, init or this server.
    if (pid <= 1 || pid == getpid()) return -EINVAL;
    // The process is held by a descriptor before its owner is read: should
    // it end and its id go to another process, the signal goes nowhere.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0u));
    if (fd < 0) return -errno;
    const auto sendTo = [fd](int signal) {
        return syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0u) == 0 ? 0 : -errno;
    };
    struct stat st {};
    int32_t result = stat(("/proc/" + std::to_string(pid)).c_str(), &st) == 0 ? 0 : -ESRCH;
    // Still there after the owner was read: the owner read is the held process's.
    if (result == 0) result = sendTo(0);
    if (result == 0 && st.st_uid != geteuid()) result = -EPERM;
    if (result == 0 && m_checked) m_checked(pid);
    // A process that ended after the checks makes this fail with -ESRCH, even if its id is in use
    // again.
    if (result == 0) result = sendTo(SIGKILL);
    close(fd);
    if (result != 0) return result;
    QELLog::Write(2, __FILE__, __LINE__, "QELRExecServer::Kill: killed " + std::to_string(pid));
    return 0;
}

// The handlers capture this, so they are valid only as long as the server object. Parameters must
// be read and written in the order the client uses.
RpcInterface QELRExecServer::makeInterface()
{
    RpcInterface iface{QELRExecClient::Interface(), "QELRExecServer", {}};
    iface.operations.resize(QELRExecClient::OpCount);
    iface.operations[QELRExecClient::OpChallenge] = [this](NdrReader&, NdrWriter& out, RpcCallContext&) {
        // Needs no proof, since this is the step that makes one possible.
        QELRExecAuth::Challenge c = issueChallenge();
        out.param([&] { out.bytes(c.data(), c.size()); });
    };
    iface.operations[QELRExecClient::OpExecSvc] = [this](NdrReader& in, NdrWriter& out, RpcCallContext& call) {
        QELRExecAuth::Proof proof{};
        QELRExecAuth::Challenge challenge = readChallenge(in, proof);
        uint32_t count = 0;
        in.param([&] { count = in.u32(); });
        // Checked before the vector is sized, so a count from the wire cannot ask for more than
        // kMaxWords strings.
        if (count > kMaxWords) throw RpcFault(RpcStatus::BadStubData);
        std::vector<std::string> words(count);
        for (auto& w : words) in.param([&] { in.uniqueString(w); });
        uint32_t err = 0;
        std::string message;
        int32_t result = -1;
        // The words are decoded first because the proof covers them. A refusal is an ordinary
        // reply with -1 and EACCES, not a fault.
        if (!trusted(call, QELRExecClient::OpExecSvc, challenge, QELRExecAuth::StartRequest(words), proof)) {
            err = EACCES;
            message = ": the request carries no valid proof of the shared key";
            QELLog::Write(4, __FILE__, __LINE__, "QELRExecServer::Exec: refused an unproven request");
        } else {
            result = Exec(call, words, err, message);
        }
        out.param([&] { out.i32(result); });
        out.param([&] { out.u32(err); });
        out.param([&] { out.uniqueString(message.c_str()); });
    };
    iface.operations[QELRExecClient::OpKillSvc] = [this](NdrReader& in, NdrWriter& out, RpcCallContext& call) {
        QELRExecAuth::Proof proof{};
        QELRExecAuth::Challenge challenge = readChallenge(in, proof);
        int32_t pid = 0;
        in.param([&] { pid = in.i32(); });
        // Starts as a refusal; only Kill replaces it.
        int32_t result = -EACCES;
        if (trusted(call, QELRExecClient::OpKillSvc, challenge, QELRExecAuth::KillRequest(pid), proof))
            result = Kill(call, pid);
        else
            QELLog::Write(4, __FILE__, __LINE__, "QELRExecServer::Kill: refused an unproven request");
        out.param([&] { out.i32(result); });
    };
    return iface;
}
