/*
 * Turns configured endpoints into served connections. AddProtocol opens a listening socket, Run
 * gives it a pool of call slots and an accept thread, and that thread wraps accepted sockets in
 * connection objects kept in m_connections. A further thread closes connections that stay unbound
 * too long. m_connMutex guards the connection list and the setting of the stop flag; m_ifMutex
 * guards the interface table. m_listeners has no lock and relies on call order: filled before Run,
 * cleared after Stop has joined the threads that use it.
 */
#include "ServerBase.h"

#include <algorithm>
#include <unistd.h>

#include "QELLog.h"
#include "RpcBindingString.h"
#include "RpcCallSlots.h"
#include "RpcLocalEndpoint.h"
#include "RpcServerConnection.h"
#include "RpcSocket.h"

struct ServerBase::Listener {
    QELString protseq;
    QELString endpoint;
    QELString path;  // socket file of an ncalrpc endpoint
    RpcSocket socket;
    unsigned maxCalls = 1;
    // Null until Run creates it. Connections hold a reference to the pool, so they must be
    // destroyed before it is.
    std::unique_ptr<RpcCallSlots> slots;
    std::thread acceptor;
    bool refusing = false;  // a connection was refused since the last one taken (under m_connMutex)
};

ServerBase::ServerBase() = default;

ServerBase::ServerBase(const char* name, void* context)
{
    Create(name, context);
}

// Inside a destructor virtual calls resolve to this class, so an override of Cleanup or Stop in a
// derived class is not reached from here.
ServerBase::~ServerBase()
{
    Cleanup();
}

bool ServerBase::Create(const char* name, void* context)
{
    m_name = name ? name : "";
    m_context = context;
    return true;
}

bool ServerBase::Init(const char* nameServiceEntry)
{
    m_nsEntry = nameServiceEntry ? nameServiceEntry : "";
    return true;
}

bool ServerBase::Cleanup()
{
    Stop();
    // Stop returns early when Run was never called, so socket files opened by AddProtocol alone
    // are removed here.
    for (auto& l : m_listeners)
        if (!l->path.empty()) ::unlink(l->path.c_str());
    m_listeners.clear();
    std::unique_lock lock(m_ifMutex);
    m_interfaces.clear();
    m_stopping = false;
    return true;
}

bool ServerBase::AddInterface(const RpcInterface& iface)
{
    // Compares the whole identifier, minor version included, so 1.1 and 1.2 of one UUID can both
    // be registered. findInterface then returns the first registered entry that covers the
    // request.
    std::unique_lock lock(m_ifMutex);
    for (const auto& known : m_interfaces)
        if (known->id == iface.id) return false;
    m_interfaces.push_back(std::make_shared<const RpcInterface>(iface));
    return true;
}

// A server with version 1.2 accepts a client asking for 1.1 but not one asking for 1.3. The shared
// pointer keeps the interface alive for its holder even after Cleanup empties the table.
std::shared_ptr<const RpcInterface> ServerBase::findInterface(const RpcSyntaxId& id) const
{
    std::shared_lock lock(m_ifMutex);
    // Same UUID and major version; the server's minor version must cover the client's.
    for (const auto& known : m_interfaces)
        if (known->id.uuid == id.uuid && known->id.major == id.major && known->id.minor >= id.minor)
            return known;
    return nullptr;
}

bool ServerBase::AddProtocol(const char* protseq, const char* endpoint, unsigned maxCalls)
{
    if (!protseq || m_running) return false;
    QELString ps = QELString(protseq).toLower();
    for (const auto& l : m_listeners)
        if (l->protseq == ps) return false;
    auto l = std::make_unique<Listener>();
    l->protseq = ps;
    l->maxCalls = maxCalls ? maxCalls : 1;
    QELString error;
    if (ps == RpcBindingString::kLocal) {
        l->endpoint = endpoint && *endpoint ? QELString(endpoint) : RpcLocalEndpoint::freshName();
        l->path = RpcLocalEndpoint::socketPath(l->endpoint, &error);
        if (l->path.empty()) {
            QELLog::Write(4, __FILE__, __LINE__, "ServerBase::AddProtocol: " + error);
            return false;
        }
        // A socket file nobody answers on is left over from a dead server.
        if (::access(l->path.c_str(), F_OK) == 0) {
            if (RpcSocket::connectUnix(l->path, nullptr).valid()) {
                QELLog::Write(4, __FILE__, __LINE__,
                              "ServerBase::AddProtocol: endpoint in use: " + l->endpoint);
                return false;
            }
            ::unlink(l->path.c_str());
        }
        l->socket = RpcSocket::listenUnix(l->path, &error);
    } else if (ps == RpcBindingString::kTcp) {
        unsigned long port = 0;
        if (endpoint && *endpoint) {
            char* end = nullptr;
            // The whole text must be a number up to 65535: "80x" leaves *end at 'x' and is
            // refused. Port 0 lets the system choose, which is why the endpoint is read back from
            // the bound socket.
            port = std::strtoul(endpoint, &end, 10);
            if (*end || port > 65535) return false;
        }
        l->socket = RpcSocket::listenTcp(m_tcpHost, static_cast<uint16_t>(port), &error);
        if (l->socket.valid()) l->endpoint = std::to_string(l->socket.boundPort());
    } else {
        return false;
    }
    if (!l->socket.valid()) {
        QELLog::Write(4, __FILE__, __LINE__, "ServerBase::AddProtocol: " + error);
        return false;
    }
    m_listeners.push_back(std::move(l));
    return true;
}

bool ServerBase::Run(unsigned /*minThreads*/, unsigned maxCalls, unsigned dontWait)
{
    if (m_listeners.empty()) return false;
    // The exchange lets one caller start the threads; a further Run on a running server skips to
    // the wait, or returns at once if told not to wait.
    if (!m_running.exchange(true)) {
        // Stop, perhaps on another thread, reaches the threads' handles after this lock.
        std::lock_guard lock(m_connMutex);
        m_stopping = false;
        if (m_limits.bindTimeoutMs > 0) m_expiry = std::thread([this] { expireUnbound(); });
        for (auto& l : m_listeners) {
            // A zero maxCalls leaves the listener's own maximum in force; with 20 from AddProtocol
            // and 8 here, the pool has 8 slots.
            unsigned slots = maxCalls ? std::min(l->maxCalls, maxCalls) : l->maxCalls;
            l->slots = std::make_unique<RpcCallSlots>(slots);
            // The listener is heap-allocated, so its address stays valid for the thread whatever
            // the vector does.
            Listener* raw = l.get();
            l->acceptor = std::thread([this, raw] { acceptLoop(*raw); });
        }
    }
    if (dontWait) return true;
    std::unique_lock lock(m_runMutex);
    m_runCv.wait(lock, [this] { return !m_running; });
    return true;
}

void ServerBase::acceptLoop(Listener& l)
{
    const bool tcp = l.protseq == RpcBindingString::kTcp;
    QELString secondary = tcp ? l.endpoint : QELString();
    for (;;) {
        RpcSocket s = l.socket.accept();
        // Checked before the socket's validity, since Stop wakes this accept by shutting the
        // listening socket down.
        if (m_stopping) break;
        if (!s.valid()) {
            if (!l.socket.valid()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // out of descriptors
            continue;
        }
        QELString peer = tcp ? s.peerAddress() : QELString();
        // Runs before m_connMutex is taken below, because it locks that same non-recursive mutex
        // itself.
        reapFinished();
        std::lock_guard lock(m_connMutex);
        // Stop sets the flag under this mutex, so the second check keeps a connection accepted
        // meanwhile from being started once stopping has begun.
        if (m_stopping) break;
        if (!slotFree(l, peer)) continue;  // the socket closes here
        auto c = std::make_unique<RpcServerConnection>(*this, std::move(s), l.protseq, peer, secondary, *l.slots);
        c->start();
        m_connections.push_back(std::move(c));
    }
}

// The caller holds m_connMutex. Finished connections still in the list do not count against the
// limits, and an empty peer, as local connections have, skips the per-peer limit.
bool ServerBase::slotFree(Listener& l, const QELString& peer)
{
    size_t ofProtocol = 0;
    size_t ofPeer = 0;
    for (const auto& c : m_connections) {
        if (c->finished() || c->protseq() != l.protseq) continue;
        ++ofProtocol;
        if (!peer.empty() && c->peer() == peer) ++ofPeer;
    }
    const char* full = nullptr;
    if (ofProtocol >= m_limits.maxConnections)
        full = "connection limit reached";
    else if (!peer.empty() && ofPeer >= m_limits.maxConnectionsPerPeer)
        full = "connection limit of the peer reached";
    if (!full) {
        l.refusing = false;
        return true;
    }
    if (!l.refusing)
        QELLog::Write(2, __FILE__, __LINE__,
                      QELString::format("ServerBase %s: %s (%s%s%s): connections closed at once", m_name.c_str(),
                                        full, l.protseq.c_str(), peer.empty() ? "" : " from ", peer.c_str()));
    l.refusing = true;
    return false;
}

// Holds m_connMutex except while waiting. A connection accepted during the wait needs no wake-up,
// since its deadline lies a full time-out after its acceptance, later than the next sweep. Expired
// connections stay in the list until reapFinished or Stop removes them.
void ServerBase::expireUnbound()
{
    const auto limit = std::chrono::milliseconds(m_limits.bindTimeoutMs);
    std::unique_lock lock(m_connMutex);
    while (!m_stopping) {
        const auto now = std::chrono::steady_clock::now();
        auto next = now + limit;
        size_t closed = 0;
        for (const auto& c : m_connections) {
            if (c->bound() || c->expired() || c->finished()) continue;
            const auto deadline = c->acceptedAt() + limit;
            if (deadline <= now) {
                c->expire();
                ++closed;
            } else {
                next = std::min(next, deadline);
            }
        }
        if (closed)
            QELLog::Write(1, __FILE__, __LINE__,
                          QELString::format("ServerBase %s: closed %zu connections that did not bind within %d ms",
                                            m_name.c_str(), closed, m_limits.bindTimeoutMs));
        // Sweeps come at most eight times per time-out, however many peers
        // come and go: a deadline may pass by an eighth before it is kept.
        m_expiryCv.wait_until(lock, std::max(next, now + limit / 8));
    }
}

void ServerBase::reapFinished()
{
    std::list<std::unique_ptr<RpcServerConnection>> done;
    {
        std::lock_guard lock(m_connMutex);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if ((*it)->finished())
                done.splice(done.end(), m_connections, it++);
            else
                ++it;
        }
    }
    done.clear();  // joins outside the lock
}

size_t ServerBase::ConnectionCount() const
{
    std::lock_guard lock(m_connMutex);
    size_t n = 0;
    for (const auto& c : m_connections)
        if (!c->finished()) ++n;
    return n;
}

// The order matters: the flag first, then the expiry thread, the acceptors, and last the
// connections. With the acceptors joined, nothing can add to m_connections after it is swapped
// out.
bool ServerBase::Stop()
{
    if (!m_running) return true;
    std::thread expiry;
    {
        std::lock_guard lock(m_connMutex);
        // Set under the mutex so that the expiry thread either sees the flag before it waits or is
        // already waiting when the notification comes.
        m_stopping = true;
        expiry.swap(m_expiry);
    }
    m_expiryCv.notify_all();
    if (expiry.joinable()) expiry.join();
    for (auto& l : m_listeners) {
        l->socket.shutdownBoth();
        if (l->slots) l->slots->close();
    }
    for (auto& l : m_listeners)
        if (l->acceptor.joinable()) l->acceptor.join();
    std::list<std::unique_ptr<RpcServerConnection>> all;
    {
        std::lock_guard lock(m_connMutex);
        all.swap(m_connections);
    }
    // Interrupts all connections before destroying the first, so they wind down side by side
    // instead of one after another.
    for (auto& c : all) c->interrupt();
    all.clear();  // each destructor waits for its call to finish
    for (auto& l : m_listeners) {
        l->socket.close();
        if (!l->path.empty()) ::unlink(l->path.c_str());
    }
    {
        // Changing m_running under m_runMutex keeps a Run that has just tested it from missing the
        // notification.
        std::lock_guard lock(m_runMutex);
        m_running = false;
    }
    m_runCv.notify_all();
    return true;
}

bool ServerBase::GetBindingString(const char* protseq, QELString& binding) const
{
    if (!protseq) return false;
    QELString ps = QELString(protseq).toLower();
    for (const auto& l : m_listeners) {
        if (l->protseq != ps) continue;
        RpcBindingString b;
        b.protseq = ps;
        b.endpoint = l->endpoint;
        if (ps == RpcBindingString::kTcp) {
            // A wildcard listen address is nothing a peer could connect to, so the host name
            // stands in. The zeroed buffer, with one byte held back, stays terminated even if the
            // name is cut.
            if (m_tcpHost.empty() || m_tcpHost == "0.0.0.0" || m_tcpHost == "::") {
                char host[256] = {};
                gethostname(host, sizeof host - 1);
                b.networkAddress = host;
            } else {
                b.networkAddress = m_tcpHost;
            }
        }
        binding = b.compose();
        return true;
    }
    return false;
}
