/*
 * Keeps a TCP connection to a host and turns its byte stream into records. Connect opens the
 * socket and sends two handshakes; Receive then waits, appends bytes to m_buffer through Took, and
 * lets ParseReceive cut out, decipher and check one message at a time. Unparsed bytes lie between
 * m_begin and m_end, and Compact moves them to the front before more are added. Feed drives the
 * same parsing without a socket. The resume point follows delivered events and survives Close, so
 * the next Connect sends the latest one.
 */
#include "EEClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "EEMessage.h"
#include "QELLog.h"

using namespace EEMessage;

namespace {
constexpr int kConnectTimeoutMs = 10000;

// IPv4 address of a name, else of a dotted address; network order.
bool Resolve(const std::string& name, uint32_t& address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    // Only IPv4 is asked for, and the first address found is the one used.
    if (getaddrinfo(name.c_str(), nullptr, &hints, &res) == 0 && res) {
        address = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(res);
        return true;
    }
    in_addr a{};
    if (inet_pton(AF_INET, name.c_str(), &a) == 1) {
        address = a.s_addr;
        return true;
    }
    return false;
}

std::string Dotted(uint32_t address)
{
    char buf[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}
}

EEClient::EEClient(uint32_t resumePoint, const EECipherKeys& keys) : m_cipher(keys), m_resumePoint(resumePoint) {}

EEClient::~EEClient()
{
    m_record.reset();
    Close();
}

// The format must hold exactly one %d, which takes the number.
void EEClient::SetError(const char* fmt, int number)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, number);
    m_errorText = buf;
    m_errorNumber = number;
}

EEClient::Wait EEClient::WaitFor(short events, int timeoutMs)
{
    // The wake entry is counted only when a descriptor is set.
    pollfd fds[2] = {{m_socket, events, 0}, {m_wakeFd, POLLIN, 0}};
    int n = poll(fds, m_wakeFd >= 0 ? 2 : 1, timeoutMs);
    // A signal ends the wait early and is reported as a timeout.
    if (n < 0)
        return errno == EINTR ? Wait::TimedOut : Wait::Failed;
    if (n == 0)
        return Wait::TimedOut;
    // The wake is tested before the socket, so a stop wins even when data is ready too.
    if (m_wakeFd >= 0 && (fds[1].revents & POLLIN))
        return Wait::Woken;
    // Socket errors and hang-ups also count as ready; the socket call that follows reports them.
    return Wait::Ready;
}

bool EEClient::Connect(const std::string& host, uint16_t port, uint32_t clientKind)
{
    Close();
    m_host = host;
    if (port == 0)
        port = kDefaultPort;
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (m_socket < 0) {
        SetError("WSASocket() failed: %d", errno);
        return false;
    }
    if (!Resolve(host, m_remoteAddress)) {
        m_errorText = "Unable to resolve " + host;
        m_errorNumber = 0;
        return false;
    }
    m_remoteText = Dotted(m_remoteAddress);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = m_remoteAddress;
    if (connect(m_socket, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        int err = errno;
        if (err != EINPROGRESS) {
            SetError("WSAConnect() failed: %d", err);
            return false;
        }
        // A non-blocking connect makes the socket writable when it ends, whether it succeeded or
        // not; SO_ERROR tells which.
        Wait w = WaitFor(POLLOUT, kConnectTimeoutMs);
        socklen_t len = sizeof err;
        if (w != Wait::Ready || getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            SetError("WSAConnect() failed: %d", w == Wait::Ready ? err : ETIMEDOUT);
            return false;
        }
    }
    // The local address is the one the connection actually uses.
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &len) == 0)
        m_localAddress = local.sin_addr.s_addr;
    m_localText = Dotted(m_localAddress);
    int one = 1;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    m_buffer.assign(kMaxLength, 0);
    m_begin = m_end = m_discard = 0;
    m_pending = false;
    m_connected = true;
    uint8_t msg[kHandshakeSize];
    FillHandshake(msg, kTypeAck, m_resumePoint, 0, m_localAddress, m_remoteAddress);
    Send(msg, sizeof msg);
    // The message is filled again from scratch because Send has enciphered the buffer in place.
    FillHandshake(msg, kTypeHello, m_resumePoint, clientKind, m_localAddress, m_remoteAddress);
    Send(msg, sizeof msg);
    return true;
}

bool EEClient::Send(uint8_t* message, size_t length)
{
    if (!m_connected)
        return false;
    // The caller's buffer holds ciphertext from here on, so the same buffer must not be passed to
    // Send again without refilling it.
    m_cipher.Encode(message, length);
    size_t sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL turns a closed connection into an EPIPE error instead of a SIGPIPE that
        // could end the process.
        ssize_t n = send(m_socket, message + sent, length - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && WaitFor(POLLOUT, m_waitMs) == Wait::Ready)
            continue;
        SetError("send() failed: %d", n < 0 ? errno : EPIPE);
        return false;
    }
    return true;
}

int EEClient::Receive()
{
    if (!m_connected)
        return 0;
    auto deliver = [this] {
        // A record with event time 0 leaves the resume point alone.
        if (m_record->EventTime() != 0)
            m_resumePoint = m_record->EventTime();
        m_errorText.clear();
        return 1;
    };
    // Messages already buffered are served before any wait; otherwise a complete one would sit
    // there until the host sent more.
    if (m_pending && ParseReceive())
        return deliver();
    // One deadline covers all rounds, so a host that trickles bytes cannot stretch the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_waitMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        Wait w = WaitFor(POLLIN, int(left.count()));
        if (w == Wait::TimedOut || w == Wait::Woken)
            return 0;
        if (w == Wait::Failed) {
            SetError("select() failed: %d", errno);
            return -1;
        }
        // Parsing has stopped on an incomplete message, which is shorter than the buffer, so after
        // compacting there is room for at least one byte. A recv result of 0 therefore means that
        // the host closed the connection.
        Compact();
        ssize_t n = recv(m_socket, m_buffer.data() + m_end, m_buffer.size() - m_end, 0);
        if (n == 0)
            return -1;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            SetError("recvfrom failed: %d", errno);
            return -1;
        }
        Took(size_t(n));
        if (ParseReceive())
            return deliver();
    }
}

void EEClient::Compact()
{
    // Keep the unparsed bytes at the start so that a whole message fits.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
}

void EEClient::Took(size_t got)
{
    // The tail of an over-long message is cut off before it counts as buffered. With length 40000
    // and 32767 bytes already dropped, m_discard is 7233; a read of 10000 then loses its first
    // 7233 bytes and the other 2767 move up to m_end.
    if (m_discard > 0) {
        size_t drop = std::min(got, m_discard);
        std::memmove(m_buffer.data() + m_end, m_buffer.data() + m_end + drop, got - drop);
        got -= drop;
        m_discard -= drop;
    }
    m_end += got;
}

void EEClient::Feed(const uint8_t* data, size_t length, const std::function<void(const QXPRecord&)>& onRecord)
{
    if (m_buffer.empty())
        m_buffer.assign(kMaxLength, 0);
    while (length > 0) {
        Compact();
        size_t n = std::min(length, m_buffer.size() - m_end);
        std::memcpy(m_buffer.data() + m_end, data, n);
        data += n;
        length -= n;
        Took(n);
        // Parsing until nothing whole is left frees space for the next round, so n is never 0. The
        // resume point is not changed on this path.
        while (ParseReceive())
            onRecord(*m_record);
    }
}

void EEClient::BadData(const char* why)
{
    ++m_badMessages;
    m_errorText = "parse receive buffer: bad data received.";
    if (QELLog::ShouldOutput(4))
        QELLog::Write(4, "EEClient", __LINE__,
                      QELString("parse receive buffer: bad data received from ") + m_host + " (" + why + ")");
}

bool EEClient::ParseReceive()
{
    m_pending = false;
    while (m_end - m_begin >= 4) {
        uint8_t* msg = m_buffer.data() + m_begin;
        size_t n = m_end - m_begin;
        // The length and the marker travel in clear, so a message can be framed before it is
        // deciphered.
        size_t length = Get16(msg);
        if (length < kHeaderSize) {
            // No header fits; the stream cannot be followed past it.
            BadData("length below the header size");
            m_begin = m_end = 0;
            return false;
        }
        if (length > kMaxLength) {
            BadData("message longer than the receive buffer");
            size_t drop = std::min(length, n);
            m_discard = length - drop;
            m_begin += drop;
            continue;
        }
        // Nothing is consumed or deciphered yet, because Decode works in place and must run just
        // once over the whole message.
        if (length > n)
            break;  // the rest of this message has not arrived yet
        // Stepping past the message before the checks lets each continue below skip it; msg still
        // points at its start.
        m_begin += length;
        if (Get16(msg + 2) != kMarker) {
            BadData("bad marker");
            continue;
        }
        m_cipher.Decode(msg, length);
        // These are the first enciphered fields, so keys that do not match the host's normally
        // show up here.
        if (Get16(msg + 4) != kHeaderLength || Get16(msg + 6) != kVersion) {
            BadData("bad header length or version");
            continue;
        }
        // The type takes bytes 78 and 79, so at least 80 bytes are needed, while the framing check
        // accepts 64.
        if (length < kTypeOffset + 2) {
            BadData("message too short for its type");
            continue;
        }
        HeaderToHostOrder(msg);
        uint16_t type;
        // The type is in host order by now, so it is copied as it stands; Get16 would swap it
        // again on a little-endian machine.
        std::memcpy(&type, msg + kTypeOffset, 2);
        if (type == kTypeAck)
            continue;
        auto record = std::make_unique<QXPRecord>(msg, length);
        if (!record->SaveIt()) {
            BadData("malformed item");
            continue;
        }
        // The current record is replaced only after the new one parsed, so a malformed message
        // leaves the previous one in place.
        m_record = std::move(record);
        m_pending = m_begin < m_end;
        return true;
    }
    if (m_begin == m_end)
        m_begin = m_end = 0;
    return false;
}

bool EEClient::Close()
{
    bool ok = true;
    if (m_socket >= 0) {
        if (::close(m_socket) != 0) {
            m_errorNumber = errno;
            ok = false;
        }
        m_socket = -1;
    }
    // The swap releases the memory, which clear() would not. m_record is kept, so the last record
    // can still be read after a close.
    std::vector<uint8_t>().swap(m_buffer);
    m_begin = m_end = m_discard = 0;
    m_pending = false;
    m_connected = false;
    return ok;
}
