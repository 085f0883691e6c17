/*
 * Runs one client connection on its own thread: a loop reads a PDU, dispatches it by type and ends
 * the connection when a handler returns false. A bind must come first; it fixes the fragment size
 * for answers and fills the context list that later requests are looked up in. Request fragments
 * gather in m_stub until the last one arrives, whereas a call in a single fragment runs straight
 * from the socket's input buffer. Calls run on the reading thread, so a connection handles one at
 * a time and the call state needs no lock. Only the socket's shutdown and close, and the atomic
 * flags, are shared with other threads.
 */
#include "RpcServerConnection.h"

#include <unistd.h>

#include "NdrError.h"
#include "QELLog.h"
#include "RpcBindingString.h"
#include "RpcCallSlots.h"
#include "RpcInterface.h"
#include "RpcStatus.h"
#include "ServerBase.h"

namespace {

// Shared by the connections of all servers in the process, hence atomic. It starts above zero
// because a group id of 0 in a bind asks for a new group.
std::atomic<uint32_t> g_assocGroup{0x1000};

// The lower bound is tested first and so wins over the cap. With a cap of 16384, a proposal of
// 1000 gives 1432, 5840 stays 5840 and 65535 gives 16384.
uint16_t clampFragment(uint16_t proposed, uint16_t cap)
{
    if (proposed < RpcPdu::kMinFragment) return RpcPdu::kMinFragment;
    return proposed < cap ? proposed : cap;
}

}  // namespace

RpcServerConnection::RpcServerConnection(ServerBase& server, RpcSocket socket, const QELString& protseq,
                                         const QELString& peer, const QELString& secondaryAddress,
                                         RpcCallSlots& slots)
    : m_server(server),
      m_socket(std::move(socket)),
      m_protseq(protseq),
      m_peer(peer),
      m_secondaryAddress(secondaryAddress),
      m_slots(slots)
{
}

RpcServerConnection::~RpcServerConnection()
{
    // The thread may be blocked in a read; without the interrupt, join could wait for the whole
    // idle time-out.
    interrupt();
    join();
}

void RpcServerConnection::start()
{
    m_thread = std::thread([this] { run(); });
}

void RpcServerConnection::interrupt()
{
    std::lock_guard lock(m_socketMutex);
    m_socket.shutdownRead();
}

void RpcServerConnection::expire()
{
    // Set before the shutdown, so that the thread woken by it already finds the flag true.
    m_expired = true;
    std::lock_guard lock(m_socketMutex);
    m_socket.shutdownBoth();
}

void RpcServerConnection::closeSocket()
{
    std::lock_guard lock(m_socketMutex);
    m_socket.close();
}

void RpcServerConnection::join()
{
    if (m_thread.joinable()) m_thread.join();
}

void RpcServerConnection::run()
{
    try {
        // A local peer must run under the server's own effective uid, checked before any PDU is
        // read. A uid that cannot be determined comes back as -1 and is refused as well.
        if (m_protseq == RpcBindingString::kLocal) {
            m_peerUid = m_socket.peerUid();
            if (m_peerUid != static_cast<long>(geteuid())) {
                QELLog::Write(2, __FILE__, __LINE__,
                              QELString::format("RpcServerConnection: refused ncalrpc peer of uid %ld",
                                                m_peerUid));
                closeSocket();
                m_finished = true;
                return;
            }
        }
        m_socket.setReceiveTimeout(m_server.Limits().idleTimeoutMs);
        while (serve()) {
        }
    } catch (const std::exception& e) {
        // An exception leaving the thread's function would terminate the process, so it ends just
        // this connection.
        QELLog::Write(4, __FILE__, __LINE__,
                      QELString("RpcServerConnection: connection dropped: ") + e.what());
    }
    closeSocket();
    // Set last: whoever sees it true finds the socket closed and the thread about to end, so a
    // join is short.
    m_finished = true;
}

// One PDU; false ends the connection.
bool RpcServerConnection::serve()
{
    const RpcServerLimits& limits = m_server.Limits();
    size_t size = 0;
    // The idle time-out is the socket's.
    auto r = m_socket.readPdu(m_pdu, size, limits.maxFragment, -1);
    // A closed stream, a time-out, an oversized fragment and a malformed header all end the
    // connection without an answer.
    if (r != RpcSocket::ReadResult::Pdu) return false;
    RpcPdu::Header h;
    try {
        h = RpcPdu::parseHeader(m_pdu, size);
        switch (h.type) {
        case RpcPdu::Bind:
        case RpcPdu::AlterContext:
            return handleBind(h);
        case RpcPdu::Request:
            return handleRequest(h);
        case RpcPdu::Orphaned:
            // Drops a half-received request. An id that does not match, such as that of a call
            // already answered, is ignored.
            if (m_inCall && h.callId == m_callId) {
                m_inCall = false;
                m_stub.clear();
            }
            return true;
        // Calls run on this thread, so a cancel is never read while one executes, and there is
        // nothing to stop.
        case RpcPdu::CoCancel:
            return true;
        default:
            return false;
        }
    } catch (const RpcProtocolError& e) {
        QELLog::Write(2, __FILE__, __LINE__, QELString("RpcServerConnection: protocol error: ") + e.what());
        return false;
    }
}

bool RpcServerConnection::handleBind(const RpcPdu::Header& h)
{
    bool alter = h.type == RpcPdu::AlterContext;
    m_out.clear();
    if (!alter && m_bound) return false;  // a second bind on one connection
    if (alter && !m_bound) return false;
    // Authentication is refused with a bind_nak on a bind; an alter_context that carries it just
    // ends the connection.
    if (h.authLength != 0) {
        if (alter) return false;
        RpcPdu::encodeBindNak(m_out, h.callId, RpcPdu::RejectAuthenticationNotRecognized);
        m_socket.writeAll(m_out);
        return false;
    }
    RpcPdu::BindBody bind = RpcPdu::parseBind(m_pdu, h);
    const uint16_t cap = m_server.Limits().maxFragment;
    RpcPdu::BindAckBody ack;
    if (!alter) {
        // The directions cross over: what the peer can receive bounds what is sent here. A peer
        // proposing to send 5840 and receive 4280 is answered with send 4280 and receive 5840.
        m_xmitFrag = clampFragment(bind.maxRecvFrag, cap);
        ack.maxXmitFrag = m_xmitFrag;
        ack.maxRecvFrag = clampFragment(bind.maxXmitFrag, cap);
        ack.assocGroupId = bind.assocGroupId ? bind.assocGroupId : g_assocGroup.fetch_add(1);
        ack.secondaryAddress = m_secondaryAddress;
    } else {
        ack.maxXmitFrag = m_xmitFrag;
        ack.maxRecvFrag = m_xmitFrag;
        ack.assocGroupId = bind.assocGroupId;
    }
    // Results are pushed in the order of the proposals, since the peer matches them by position.
    for (const auto& c : bind.contexts) {
        RpcPdu::ContextResultEntry e;
        auto iface = m_server.findInterface(c.abstractSyntax);
        bool ndr = false;
        for (const auto& t : c.transferSyntaxes)
            if (t == NdrTransferSyntax()) ndr = true;
        if (!iface) {
            e.result = RpcPdu::ProviderRejection;
            e.reason = RpcPdu::AbstractSyntaxNotSupported;
        } else if (!ndr) {
            e.result = RpcPdu::ProviderRejection;
            e.reason = RpcPdu::TransferSyntaxesNotSupported;
        } else {
            e.transferSyntax = NdrTransferSyntax();
            bool replaced = false;
            // A context id proposed again takes the new interface in place, which keeps ids unique
            // in the list and works even when it is full.
            for (auto& known : m_contexts)
                if (known.id == c.contextId) {
                    known.iface = iface;
                    replaced = true;
                }
            if (!replaced) {
                if (m_contexts.size() >= 64) {
                    e.result = RpcPdu::ProviderRejection;
                    e.reason = RpcPdu::LocalLimitExceeded;
                    e.transferSyntax = {};
                } else {
                    m_contexts.push_back({c.contextId, iface});
                }
            }
        }
        ack.results.push_back(e);
    }
    // Holds even if every context was refused: the peer can still add some by alter_context, and
    // until then its requests get an UnknownInterface fault.
    m_bound = true;
    RpcPdu::encodeBindAck(m_out, alter ? RpcPdu::AlterContextResp : RpcPdu::BindAck, h.callId, ack);
    return m_socket.writeAll(m_out);
}

bool RpcServerConnection::handleRequest(const RpcPdu::Header& h)
{
    if (!m_bound) return false;
    RpcPdu::RequestBody req = RpcPdu::parseRequest(m_pdu, h);
    const uint8_t whole = RpcPdu::FirstFrag | RpcPdu::LastFrag;
    // The first fragment fixes operation, context, object and byte order for the whole call; later
    // ones add only stub data. A new first fragment discards a call still incomplete.
    if (h.flags & RpcPdu::FirstFrag) {
        m_inCall = true;
        m_callId = h.callId;
        m_callContext = req.contextId;
        m_opnum = req.opnum;
        m_callFlags = h.flags;
        m_callHasObject = req.hasObject;
        m_callObject = req.object;
        m_bigEndian = h.bigEndian();
        m_stub.clear();
    } else if (!m_inCall || h.callId != m_callId) {
        return false;
    }
    // Tested before the append, so m_stub never outgrows the limit. With 16777216 allowed and
    // 16777000 held, a fragment of 300 bytes is refused.
    if (m_stub.size() + req.stubLength > m_server.Limits().maxCallBytes) {
        m_inCall = false;
        m_stub.clear();
        sendFault(h.callId, req.contextId, RpcStatus::RemoteNoMemory);
        return false;
    }
    if ((h.flags & whole) == whole) {
        // A call in one fragment runs on its stub data where it arrived.
        m_inCall = false;
        execute(req.stub, req.stubLength);
        // When the server is stopping, the current call is still answered before the loop ends.
        return !m_server.stopping();
    }
    m_stub.insert(m_stub.end(), req.stub, req.stub + req.stubLength);
    if (!(h.flags & RpcPdu::LastFrag)) return true;
    m_inCall = false;
    execute(m_stub.data(), m_stub.size());
    return !m_server.stopping();
}

void RpcServerConnection::execute(const uint8_t* stub, size_t size)
{
    // Only this thread changes the contexts: the interface stays while the call runs.
    const RpcInterface* iface = nullptr;
    for (const auto& c : m_contexts)
        if (c.id == m_callContext) iface = c.iface.get();
    // The caller of a "maybe" call expects no answer, so faults are withheld too.
    bool maybe = (m_callFlags & RpcPdu::Maybe) != 0;
    if (!iface) {
        if (!maybe) sendFault(m_callId, m_callContext, RpcStatus::UnknownInterface);
        return;
    }
    // The range test must precede the index; an operation number inside the table may still have
    // an empty entry.
    if (m_opnum >= iface->operations.size() || !iface->operations[m_opnum]) {
        if (!maybe) sendFault(m_callId, m_callContext, RpcStatus::OpRangeError);
        return;
    }
    // Taken only after the checks above, so refused calls use no slot. From here each path must
    // reach the release below, which is why the last handler catches everything.
    if (!m_slots.acquire()) {
        if (!maybe) sendFault(m_callId, m_callContext, RpcStatus::ServerTooBusy);
        return;
    }
    uint32_t status = RpcStatus::Ok;
    NdrWriter& out = m_reply;
    out.clear();
    try {
        RpcCallContext call;
        call.protseq = m_protseq;
        call.peerUid = m_peerUid;
        call.callId = m_callId;
        call.opnum = m_opnum;
        call.serverContext = m_server.Context();
        call.hasObject = m_callHasObject;
        call.object = m_callObject;
        NdrReader in(stub, size, m_bigEndian);
        iface->operations[m_opnum](in, out, call);
    } catch (const NdrError&) {
        status = RpcStatus::BadStubData;
    } catch (const RpcFault& f) {
        status = f.status();
    } catch (...) {
        status = RpcStatus::FaultUnspecified;
    }
    // Released before the answer is written, so a peer slow to read does not hold a slot.
    m_slots.release();
    if (maybe) return;
    if (status != RpcStatus::Ok) {
        // Whatever the operation wrote before failing is discarded. Passing true leaves out
        // DidNotExecute, as the operation may already have had effects.
        sendFault(m_callId, m_callContext, status, true);
        return;
    }
    // The fragments may point into m_reply, which therefore stays unchanged until the write
    // returns.
    const auto reply = out.written();
    m_fragments.response(m_callId, m_callContext, reply.data(), reply.size(), m_xmitFrag);
    m_socket.writeAll(m_fragments.pieces(), m_fragments.count());
}

bool RpcServerConnection::sendFault(uint32_t callId, uint16_t contextId, uint32_t status, bool executed)
{
    m_out.clear();
    uint8_t flags = RpcPdu::FirstFrag | RpcPdu::LastFrag;
    if (!executed) flags |= RpcPdu::DidNotExecute;
    RpcPdu::encodeFault(m_out, callId, contextId, status, flags);
    return m_socket.writeAll(m_out);
}
