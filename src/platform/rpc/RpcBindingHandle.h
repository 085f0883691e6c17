#pragma once
// The client side of one interface at one server: a binding handle made from
// a binding string, which connects (with the wait time and retries given),
// binds the interface and makes calls by operation number with NDR stub
// data.
//
//   RpcBindingHandle h("ncalrpc:[veltrix-1234-1]", echoId, {.waitTimeMs = 3000});
//   NdrWriter in;
//   in.param([&] { in.i32(42); });
//   RpcReply reply;
//   uint32_t st = h.Call(0, in, reply);           // RpcStatus::Ok, a fault code or a local failure
//   NdrReader out = reply.reader();
//   out.param([&] { value = out.i32(); });
//
// A binding string that begins with an object UUID ("uuid@ncacn_ip_tcp:…")
// sends that object with every request.
//
// Calls on one handle are made one after the other (one connection). A
// connection that the server closed while idle is replaced before the next
// call; a connection lost during a call fails that call (CommFailure), since
// the server may have run it, and the next call connects again.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "NdrReader.h"
#include "NdrWriter.h"
#include "QELString.h"
#include "RpcBindingString.h"
#include "RpcPdu.h"
#include "RpcSocket.h"
#include "RpcUuid.h"

struct RpcClientOptions {
    int waitTimeMs = 3000;        // time-out of one connection attempt, and the pause after it fails
    uint32_t maxRetries = 0;      // further attempts after a failed one
    int callTimeoutMs = 60000;    // longest wait for the answer (each fragment); 0 or less: none
    uint16_t maxFragment = 16384; // fragment size offered in the bind
    // Asked, while a call waits for its answer, every few tenths of a
    // second with the time waited so far (ms); true gives the call up at
    // once (CallTimeout, the connection closed), as when the owner has
    // found the server no longer answering. None: the call deadline alone.
    std::function<bool(int waitedMs)> abandon = nullptr;
};

struct RpcReply {
    std::vector<uint8_t> stub;
    bool bigEndian = false;
    NdrReader reader() const { return NdrReader(stub.data(), stub.size(), bigEndian); }
};

class RpcBindingHandle {
public:
    RpcBindingHandle(const QELString& binding, const RpcSyntaxId& iface, RpcClientOptions options = {});
    ~RpcBindingHandle();

    // False when the binding string did not parse.
    bool valid() const { return m_valid; }
    // Connects and binds now (a call does it when needed).
    uint32_t Connect();
    uint32_t Call(uint16_t opnum, const NdrWriter& in, RpcReply& out);
    uint32_t Call(uint16_t opnum, const uint8_t* stub, size_t size, RpcReply& out);
    void Close();

    const RpcBindingString& Binding() const { return m_binding; }
    const RpcClientOptions& Options() const { return m_options; }
    // Text of the last local failure.
    QELString LastError() const;
    bool Connected() const { return m_socket.valid(); }
    // How many connections were made so far (a new one after a lost one
    // may reach a server that was started anew).
    uint64_t Connections() const;

private:
    uint32_t connectLocked();
    uint32_t connectOnce();
    bool connectionStillOpen() const;
    // Reads one fragment of a call's answer within the call deadline,
    // asking the abandon check between waits; `sent` is when the request
    // went out. Abandoned: true when the check gave the call up.
    RpcSocket::ReadResult readAnswer(const uint8_t*& pdu, size_t& size, std::chrono::steady_clock::time_point sent,
                                     bool& abandoned);

    mutable std::mutex m_mutex;
    RpcBindingString m_binding;
    bool m_valid = false;
    bool m_hasObject = false;  // the binding names an object: every request carries it
    RpcUuid m_object;
    RpcSyntaxId m_iface;
    RpcClientOptions m_options;
    RpcSocket m_socket;
    uint16_t m_xmitFrag = 0;
    uint16_t m_recvFrag = 0;
    uint32_t m_nextCallId = 1;
    uint64_t m_connections = 0;
    std::chrono::steady_clock::time_point m_lastUse{};
    RpcPdu::CallFragments m_fragments;
    QELString m_lastError;
};
