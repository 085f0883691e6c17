#pragma once
// One accepted connection of a ServerBase, served on a thread of its own:
// binds presentation contexts, reassembles request fragments, runs each
// call in a call slot and answers in fragments of the negotiated size.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "NdrWriter.h"
#include "QELString.h"
#include "RpcPdu.h"
#include "RpcSocket.h"

class ServerBase;
class RpcCallSlots;
struct RpcInterface;

class RpcServerConnection {
public:
    // `peer`: the address of a TCP peer, "" for a local one.
    RpcServerConnection(ServerBase& server, RpcSocket socket, const QELString& protseq, const QELString& peer,
                        const QELString& secondaryAddress, RpcCallSlots& slots);
    ~RpcServerConnection();

    void start();
    // Wakes a connection that waits for its next PDU; a call in progress
    // still finishes and answers.
    void interrupt();
    void join();
    bool finished() const { return m_finished; }

    const QELString& protseq() const { return m_protseq; }
    const QELString& peer() const { return m_peer; }
    std::chrono::steady_clock::time_point acceptedAt() const { return m_acceptedAt; }
    // True once the peer's bind was answered.
    bool bound() const { return m_bound; }
    // Ends a connection whose peer did not bind in time.
    void expire();
    bool expired() const { return m_expired; }

private:
    struct Context {
        uint16_t id;
        std::shared_ptr<const RpcInterface> iface;
    };
    void run();
    bool serve();
    bool handleBind(const RpcPdu::Header& h);
    bool handleRequest(const RpcPdu::Header& h);
    // Runs the call received (its stub data) and answers it.
    void execute(const uint8_t* stub, size_t size);
    bool sendFault(uint32_t callId, uint16_t contextId, uint32_t status, bool executed = false);
    void closeSocket();

    ServerBase& m_server;
    RpcSocket m_socket;
    // Other threads shut the socket down; the descriptor is closed under
    // this lock, so that they never reach a descriptor reused meanwhile.
    std::mutex m_socketMutex;
    QELString m_protseq;
    QELString m_peer;
    QELString m_secondaryAddress;
    RpcCallSlots& m_slots;
    long m_peerUid = -1;
    std::chrono::steady_clock::time_point m_acceptedAt = std::chrono::steady_clock::now();
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_expired{false};

    const uint8_t* m_pdu = nullptr;  // the fragment being handled, in the socket's input buffer
    std::vector<uint8_t> m_out;
    NdrWriter m_reply;  // the stub data of an answer
    RpcPdu::CallFragments m_fragments;
    std::vector<Context> m_contexts;
    std::atomic<bool> m_bound{false};
    uint16_t m_xmitFrag = RpcPdu::kMinFragment;

    // The call being received.
    bool m_inCall = false;
    uint32_t m_callId = 0;
    uint16_t m_callContext = 0;
    uint16_t m_opnum = 0;
    uint8_t m_callFlags = 0;
    bool m_callHasObject = false;
    RpcUuid m_callObject;
    bool m_bigEndian = false;
    std::vector<uint8_t> m_stub;
};
