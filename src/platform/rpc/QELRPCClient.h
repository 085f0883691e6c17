#pragma once
// Base of the product's RPC clients (request server, multicaster): keeps the
// settings they are made with (client id, host, protocol, show-message-box
// flag, wait time, maximum retries) and one binding handle to the server's
// interface.
//
//   class FooClient : public QELRPCClient {
//   public:
//       FooClient(const char* id, const char* host, const char* protocol, int box, uint32_t wait, uint32_t retries)
//           : QELRPCClient(kFooInterface, id, host, protocol, box, wait, retries) {}
//   protected:
//       QELString DefaultEndpoint(const QELString& protseq) const override { ... }
//   };
//   FooClient c("Workstation", nullptr, nullptr, 0, 3000, 5);
//   if (c.initialize()) { NdrWriter in; ...; RpcReply r; c.Call(3, in, r); }
//
// A null or empty protocol means "ncalrpc"; a null host the local machine.
// The endpoint comes from SetEndpoint, else from DefaultEndpoint. A call
// makes one connection attempt when it has no connection, bounded by the
// wait time, and never waits to try again: the retries are for a client
// that keeps trying in the background (ReqSvrClient::KeepLink), the wait
// time apart; 0xFFFFFFFF retries means trying until the server answers.
// A call waits for its answer up to the call time-out (60 s unless set),
// or until AbandonCall gives it up.
#include <cstdint>
#include <memory>
#include <mutex>

#include "QELString.h"
#include "RpcBindingHandle.h"
#include "RpcUuid.h"

class QELRPCClient {
public:
    QELRPCClient(const RpcSyntaxId& iface, const char* clientId, const char* host, const char* protocol,
                 int showMsgBox, uint32_t waitTime, uint32_t maxRetries);
    virtual ~QELRPCClient();
    QELRPCClient(const QELRPCClient&) = delete;
    QELRPCClient& operator=(const QELRPCClient&) = delete;

    // Makes the binding handle and connects; false when the server cannot be
    // reached or refuses the interface.
    virtual bool initialize();

    // Calls an operation; RpcStatus::Ok or the failure. Connects again when
    // the connection was lost.
    uint32_t Call(uint16_t opnum, const NdrWriter& in, RpcReply& out);
    // Calls an operation on a connection of its own (made at the first such
    // call), so that a long exchange under way on another thread does not
    // hold up the calls of this one. Each lane (below kAsideLanes) is a
    // connection of its own: calls on two lanes are carried out at once.
    static constexpr unsigned kAsideLanes = 2;
    uint32_t CallAside(uint16_t opnum, const NdrWriter& in, RpcReply& out, unsigned lane = 0);
    // Why the last call on that lane's connection failed.
    QELString LastAsideError(unsigned lane = 0) const;

    // The server's network address: the host, or this machine's name.
    QELString GetNetworkAddress() const;
    const QELString& ClientId() const { return m_clientId; }
    const QELString& Host() const { return m_host; }
    const QELString& Protocol() const { return m_protocol; }
    int ShowMsgBox() const { return m_showMsgBox; }
    uint32_t WaitTime() const { return m_waitTime; }
    uint32_t MaxRetries() const { return m_maxRetries; }
    // The binding string in use ("" before initialize).
    QELString BindingString() const;
    QELString LastError() const;

    void SetEndpoint(const QELString& endpoint) { m_endpoint = endpoint; }
    // The object every request names (a UUID text; empty: none).
    void SetObjectUuid(const QELString& uuid) { m_objectUuid = uuid; }
    void SetCallTimeout(int ms) { m_callTimeoutMs = ms; }

protected:
    virtual QELString DefaultEndpoint(const QELString& protseq) const;
    // Asked on the calling thread, while a call waits for its answer, with
    // the time waited (ms): true gives the call up at once (CallTimeout).
    // The base waits for the call deadline.
    virtual bool AbandonCall(int waitedMs);

private:
    RpcSyntaxId m_iface;
    QELString m_clientId;
    QELString m_host;
    QELString m_protocol;
    int m_showMsgBox;
    uint32_t m_waitTime;
    uint32_t m_maxRetries;
    QELString m_endpoint;
    QELString m_objectUuid;
    int m_callTimeoutMs = 60000;
    std::unique_ptr<RpcBindingHandle> m_handle;
    mutable std::mutex m_asideMutex;  // guards the making of m_aside
    std::unique_ptr<RpcBindingHandle> m_aside[kAsideLanes];
};
