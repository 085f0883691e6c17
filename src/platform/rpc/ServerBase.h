#pragma once
// The RPC server of a process: listeners per protocol sequence, interfaces
// registered by UUID and version, and a bounded number of calls at once.
//
//   ServerBase server("Echo", nullptr);
//   server.AddProtocol("ncalrpc", nullptr, 20);      // null endpoint: a fresh one
//   server.AddProtocol("ncacn_ip_tcp", "0", 20);     // "0" or null: a free port
//   server.AddInterface(echoInterface);             // see RpcInterface.h
//   server.Init("/.:/Echo");                        // name recorded, no name service
//   server.Run(1, 1234, 1);                          // don't wait: serve on own threads
//   QELString binding;
//   server.GetBindingString("ncalrpc", binding);   // "ncalrpc:[veltrix-...]"
//   ...
//   server.Stop();                                   // listeners end, calls in progress finish
//
// `Run` (minimum threads, maximum calls, don't-wait flag) starts serving;
// with a zero don't-wait flag it returns only after `Stop`. The calls of a
// protocol are bounded by the smaller of its `AddProtocol` maximum and the
// maximum given to `Run`. Each connection is served by a thread of its own;
// its calls run one after the other, as the connection-oriented protocol has
// them. "ncalrpc" endpoints are Unix sockets in the user's private directory
// (see RpcLocalEndpoint.h); only peers of the server's own uid are served.
// TCP listens on 127.0.0.1 unless SetTcpListenHost names another address.
// Connections are bounded (RpcServerLimits) per protocol sequence and per
// TCP peer address, and one that has not bound within the bind time-out is
// closed, so that peers who never bind cannot hold every slot.
// An unknown interface or version is refused in the bind acknowledgement; an
// unknown operation number gets the fault nca_op_rng_error, stub data that
// does not decode a bad-stub-data fault.
#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "QELString.h"
#include "RpcInterface.h"
#include "RpcServerLimits.h"

class RpcServerConnection;
class RpcCallSlots;
class RpcSocket;

class ServerBase {
public:
    ServerBase();
    ServerBase(const char* name, void* context);
    virtual ~ServerBase();
    ServerBase(const ServerBase&) = delete;
    ServerBase& operator=(const ServerBase&) = delete;

    virtual bool Create(const char* name, void* context);
    // Records the name-service entry; there is no name service to export to.
    virtual bool Init(const char* nameServiceEntry);
    // Stops the server and forgets its protocols and interfaces.
    virtual bool Cleanup();
    // False for an interface whose UUID and version are already registered.
    virtual bool AddInterface(const RpcInterface& iface);
    // Opens the endpoint at once (so GetBindingString answers before Run);
    // false for an unknown protocol sequence, an endpoint that is in use or
    // invalid, a second endpoint of the same protocol sequence, or a server
    // that is running. After Stop the endpoints are closed: Cleanup, then
    // AddProtocol again, to serve once more.
    virtual bool AddProtocol(const char* protseq, const char* endpoint, unsigned maxCalls);
    virtual bool Run(unsigned minThreads, unsigned maxCalls, unsigned dontWait);
    // Ends every listener and connection and waits for the calls in
    // progress; calls still waiting for a slot are answered with a fault.
    // Must not be called from inside an operation.
    virtual bool Stop();

    // The binding a peer uses to reach this server over `protseq`.
    bool GetBindingString(const char* protseq, QELString& binding) const;

    void SetLimits(const RpcServerLimits& limits) { m_limits = limits; }
    const RpcServerLimits& Limits() const { return m_limits; }
    void SetTcpListenHost(const QELString& host) { m_tcpHost = host; }

    const QELString& Name() const { return m_name; }
    const QELString& NameServiceEntry() const { return m_nsEntry; }
    void* Context() const { return m_context; }
    bool IsRunning() const { return m_running; }
    size_t ConnectionCount() const;

    // Used by the connections.
    std::shared_ptr<const RpcInterface> findInterface(const RpcSyntaxId& id) const;
    bool stopping() const { return m_stopping; }

private:
    struct Listener;
    void acceptLoop(Listener& l);
    // False (and logged once until a connection is taken again) when the
    // limits leave no slot for a connection of `l` from `peer`.
    bool slotFree(Listener& l, const QELString& peer);
    void reapFinished();
    // Closes the connections that have not bound within the bind time-out.
    void expireUnbound();

    QELString m_name;
    void* m_context = nullptr;
    QELString m_nsEntry;
    QELString m_tcpHost = "127.0.0.1";
    RpcServerLimits m_limits;

    mutable std::shared_mutex m_ifMutex;
    std::vector<std::shared_ptr<const RpcInterface>> m_interfaces;

    std::vector<std::unique_ptr<Listener>> m_listeners;

    mutable std::mutex m_connMutex;
    std::list<std::unique_ptr<RpcServerConnection>> m_connections;
    std::condition_variable m_expiryCv;  // with m_connMutex: wakes the expiry thread at Stop
    std::thread m_expiry;

    std::mutex m_runMutex;
    std::condition_variable m_runCv;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopping{false};
};
