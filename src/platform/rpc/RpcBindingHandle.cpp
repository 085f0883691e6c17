/*
 * Carries RPC calls over one connection, a local socket or TCP, which is opened and bound when a
 * call first needs it. A call takes the lock, drops a connection that went dead while idle,
 * connects if there is none, sends the request in fragments and joins the fragments of the answer.
 * The lock is held throughout, retries and waits included, so calls on one handle run one after
 * another. A lost connection, a time-out or an answer out of protocol closes the socket, and the
 * next call starts on a new one.
 */
#include "RpcBindingHandle.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

#include "RpcLocalEndpoint.h"
#include "RpcPdu.h"
#include "RpcStatus.h"

RpcBindingHandle::RpcBindingHandle(const QELString& binding, const RpcSyntaxId& iface,
                                   RpcClientOptions options)
    : m_iface(iface), m_options(options)
{
    auto b = RpcBindingString::parse(binding);
    // An object UUID that cannot be parsed makes the whole binding invalid; otherwise calls would
    // go out without the object they name.
    if (b && !b->objectUuid.empty()) {
        if (auto object = RpcUuid::parse(b->objectUuid)) {
            m_object = *object;
            m_hasObject = true;
        } else {
            b.reset();
        }
    }
    if (b) {
        m_binding = *b;
        m_valid = true;
    } else {
        m_lastError = "invalid binding string: " + binding;
    }
    if (m_options.maxFragment < RpcPdu::kMinFragment) m_options.maxFragment = RpcPdu::kMinFragment;
}

RpcBindingHandle::~RpcBindingHandle() = default;

// Waits for a call in progress, whose lock lasts until its answer or failure.
QELString RpcBindingHandle::LastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

// Counts accepted binds, so a changed number tells a caller that the handle has reconnected.
uint64_t RpcBindingHandle::Connections() const
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

// Does not retire the handle: the next call connects again.
void RpcBindingHandle::Close()
{
    std::lock_guard lock(m_mutex);
    m_socket.close();
}

// Replaces a connection that is already open, because connectOnce closes the old socket first.
uint32_t RpcBindingHandle::Connect()
{
    std::lock_guard lock(m_mutex);
    return connectLocked();
}

// The caller holds m_mutex. With maxRetries 2 there are up to three attempts and two pauses. The
// 64-bit counter can pass even the largest 32-bit retry count, where a 32-bit one would wrap and
// never end the loop.
uint32_t RpcBindingHandle::connectLocked()
{
    if (!m_valid) return RpcStatus::InvalidBinding;
    uint32_t st = RpcStatus::CommFailure;
    for (uint64_t attempt = 0; attempt <= m_options.maxRetries; ++attempt) {
        if (attempt > 0 && m_options.waitTimeMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_options.waitTimeMs));
        st = connectOnce();
        // Only a communication failure is tried again; a refused bind, an unusable binding or a
        // protocol error ends the round at once.
        if (st != RpcStatus::CommFailure) break;
    }
    return st;
}

namespace {
// The least time a server that took the connection gets to answer its bind.
constexpr int kBindAnswerMinMs = 2000;
// How often a waiting call asks its abandon check.
constexpr int kAbandonCheckMs = 100;
}  // namespace

// One attempt: opens the socket, offers the interface and checks the answer. Ok means that the
// socket is bound and the fragment sizes are set; every failure leaves the socket closed.
uint32_t RpcBindingHandle::connectOnce()
{
    m_socket.close();
    if (m_binding.protseq == RpcBindingString::kLocal) {
        QELString path = RpcLocalEndpoint::socketPath(m_binding.endpoint, &m_lastError);
        if (path.empty()) return RpcStatus::InvalidBinding;
        m_socket = RpcSocket::connectUnix(path, &m_lastError);
    } else {
        char* end = nullptr;
        unsigned long port = std::strtoul(m_binding.endpoint.c_str(), &end, 10);
        // The range check comes before the cast to 16 bits, which would turn 70000 into port 4464.
        // Trailing characters, as in "7000x", are refused too.
        if (m_binding.endpoint.empty() || *end || port == 0 || port > 65535) {
            m_lastError = "no TCP port in the binding";
            return RpcStatus::InvalidBinding;
        }
        m_socket = RpcSocket::connectTcp(m_binding.networkAddress, static_cast<uint16_t>(port),
                                         m_options.waitTimeMs, &m_lastError);
    }
    if (!m_socket.valid()) return RpcStatus::CommFailure;
    m_socket.setReceiveTimeout(m_options.callTimeoutMs > 0 ? m_options.callTimeoutMs : 0);

    RpcPdu::BindBody bind;
    bind.maxXmitFrag = m_options.maxFragment;
    bind.maxRecvFrag = m_options.maxFragment;
    // The single context has id 0, the one Call names in its requests, so the acknowledgement must
    // hold exactly one result.
    bind.contexts.push_back({0, m_iface, {NdrTransferSyntax()}});
    std::vector<uint8_t> frame;
    uint32_t callId = m_nextCallId++;
    RpcPdu::encodeBind(frame, RpcPdu::Bind, callId, bind);
    if (!m_socket.writeAll(frame)) {
        m_socket.close();
        m_lastError = "connection lost during bind";
        return RpcStatus::CommFailure;
    }
    const uint8_t* pdu = nullptr;
    size_t pduSize = 0;
    // A server that took the connection gets a few seconds for its answer,
    // however short the pace of the attempts: a busy server is not a lost one.
    auto r = m_socket.readPdu(pdu, pduSize, 65535,
                              m_options.waitTimeMs > 0 ? std::max(m_options.waitTimeMs, kBindAnswerMinMs) : -1);
    if (r != RpcSocket::ReadResult::Pdu) {
        m_socket.close();
        m_lastError = "no answer to bind";
        return RpcStatus::CommFailure;
    }
    try {
        RpcPdu::Header h = RpcPdu::parseHeader(pdu, pduSize);
        if (h.type == RpcPdu::BindNak) {
            m_socket.close();
            m_lastError = QELString::format("bind refused, reason %u", RpcPdu::parseBindNak(pdu, h));
            return RpcStatus::BindRefused;
        }
        if (h.type != RpcPdu::BindAck || h.callId != callId) throw RpcProtocolError("unexpected answer to bind");
        RpcPdu::BindAckBody ack = RpcPdu::parseBindAck(pdu, h);
        if (ack.results.size() != 1 || ack.results[0].result != RpcPdu::Acceptance) {
            m_socket.close();
            m_lastError = QELString::format("interface %s refused, reason %u", m_iface.toString().c_str(),
                                            ack.results.empty() ? 0u : ack.results[0].reason);
            return RpcStatus::BindRefused;
        }
        // Requests are cut to the smaller of what the server receives and what this side allows:
        // 4280 when the server takes 5840 and maxFragment is 4280.
        m_xmitFrag = std::max<uint16_t>(RpcPdu::kMinFragment, std::min(ack.maxRecvFrag, m_options.maxFragment));
        m_recvFrag = std::max<uint16_t>(RpcPdu::kMinFragment, ack.maxXmitFrag);
        ++m_connections;
    } catch (const RpcProtocolError& e) {
        m_socket.close();
        m_lastError = e.what();
        return RpcStatus::ProtocolViolation;
    }
    return RpcStatus::Ok;
}

// An idle connection that the server has closed shows as readable with no
// data; anything else buffered would be out of protocol, so drop it too.
bool RpcBindingHandle::connectionStillOpen() const
{
    // The zero time-out makes this a check without waiting. A failed poll also counts as closed,
    // which costs only a new connection.
    pollfd p{m_socket.fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 0 && !m_socket.hasBuffered();
}

RpcSocket::ReadResult RpcBindingHandle::readAnswer(const uint8_t*& pdu, size_t& size,
                                                   std::chrono::steady_clock::time_point sent, bool& abandoned)
{
    // Without a check, the call deadline bounds each wait for data (the
    // socket's receive time-out).
    if (!m_options.abandon) return m_socket.readPdu(pdu, size, 65535, -1);
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // The time-out runs anew for each PDU of an answer, whereas the abandon check is told the time
    // since the request was sent.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int slice = kAbandonCheckMs;
        if (m_options.callTimeoutMs > 0) {
            const auto left = m_options.callTimeoutMs - duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count();
            if (left <= 0) return RpcSocket::ReadResult::Timeout;
            // The last slice shrinks to the time left: a time-out of 250 ms is waited out in about
            // 100, 100 and 50 ms.
            slice = static_cast<int>(std::min<long long>(slice, left));
        }
        // A fragment read in part stays buffered: the next read goes on with it.
        const auto r = m_socket.readPdu(pdu, size, 65535, slice);
        if (r != RpcSocket::ReadResult::Timeout) return r;
        const auto waited = duration_cast<milliseconds>(std::chrono::steady_clock::now() - sent).count();
        if (m_options.abandon(static_cast<int>(std::min<long long>(waited, INT_MAX)))) {
            abandoned = true;
            return RpcSocket::ReadResult::Timeout;
        }
    }
}

uint32_t RpcBindingHandle::Call(uint16_t opnum, const NdrWriter& in, RpcReply& out)
{
    const auto stub = in.written();
    return Call(opnum, stub.data(), stub.size(), out);
}

uint32_t RpcBindingHandle::Call(uint16_t opnum, const uint8_t* stub, size_t size, RpcReply& out)
{
    std::lock_guard lock(m_mutex);
    // A connection idle for a while may have been closed by the server.
    auto now = std::chrono::steady_clock::now();
    // The poll is skipped when the previous call began at most 20 ms ago. If the server closed the
    // connection in that time, the call fails while sending or reading.
    if (m_socket.valid() && now - m_lastUse > std::chrono::milliseconds(20) && !connectionStillOpen())
        m_socket.close();
    m_lastUse = now;
    if (!m_socket.valid()) {
        uint32_t st = connectLocked();
        if (st != RpcStatus::Ok) return st;
    }
    uint32_t callId = m_nextCallId++;
    m_fragments.request(callId, 0, opnum, m_hasObject ? &m_object : nullptr, stub, size, m_xmitFrag);
    if (!m_socket.writeAll(m_fragments.pieces(), m_fragments.count())) {
        // The request is not sent again on a new connection: the server may have received it, and
        // a repeat could carry out the operation twice.
        m_socket.close();
        m_lastError = "connection lost while sending";
        return RpcStatus::CommFailure;
    }

    // Cleared only once the request is sent, so after an earlier failure `out` still holds its old
    // content, and after a later one perhaps part of an answer. Only Ok makes it usable.
    out.stub.clear();
    const auto sent = std::chrono::steady_clock::now();
    for (bool first = true;; first = false) {
        const uint8_t* pdu = nullptr;
        size_t pduSize = 0;
        bool abandoned = false;
        auto r = readAnswer(pdu, pduSize, sent, abandoned);
        if (r == RpcSocket::ReadResult::Timeout) {
            // Closing keeps a late answer to this call from being read as the answer to the next
            // one.
            m_socket.close();
            m_lastError = abandoned ? "the server stopped answering while the call waited" : "call timed out";
            return RpcStatus::CallTimeout;
        }
        if (r != RpcSocket::ReadResult::Pdu) {
            m_socket.close();
            m_lastError = "connection lost during the call";
            return r == RpcSocket::ReadResult::Closed ? RpcStatus::CommFailure : RpcStatus::ProtocolViolation;
        }
        try {
            RpcPdu::Header h = RpcPdu::parseHeader(pdu, pduSize);
            if (h.callId != callId) throw RpcProtocolError("answer to another call");
            if (h.type == RpcPdu::Fault) {
                uint32_t status = RpcPdu::parseFault(pdu, h).status;
                m_lastError = QELString::format("fault 0x%08x", status);
                // A fault is a complete answer, so the connection stays open. Status 0 is replaced
                // so that the caller still gets an error code.
                return status ? status : RpcStatus::FaultUnspecified;
            }
            if (h.type != RpcPdu::Response) throw RpcProtocolError("unexpected PDU in a call");
            // The first fragment must carry the flag and later ones must not; an answer in one
            // piece carries both the first and the last flag.
            if (first != ((h.flags & RpcPdu::FirstFrag) != 0)) throw RpcProtocolError("bad fragment order");
            RpcPdu::ResponseBody body = RpcPdu::parseResponse(pdu, h);
            if (first) {
                out.bigEndian = h.bigEndian();
                // The hint is the server's figure, so the reservation stops at 16 MiB: a hint of
                // 64 MiB reserves 16, and a longer answer grows as its fragments arrive.
                out.stub.reserve(std::min<size_t>(body.allocHint, 16u << 20));
            }
            out.stub.insert(out.stub.end(), body.stub, body.stub + body.stubLength);
            if (h.flags & RpcPdu::LastFrag) return RpcStatus::Ok;
        } catch (const RpcProtocolError& e) {
            m_socket.close();
            m_lastError = e.what();
            return RpcStatus::ProtocolViolation;
        }
    }
}
