/*
 * Wraps TCP and Unix stream sockets: it creates listening and connected ones, writes whole
 * buffers, and cuts the incoming byte stream into PDUs. Setup functions return an invalid socket
 * on failure and describe the reason through an optional error string. Received bytes lie in m_in
 * between m_inStart and m_inEnd; fill appends at the end, and readPdu waits for a full header,
 * then for the length it states, and advances the start. One receive can bring in several PDUs, so
 * later reads may need no system call. Reads and writes expect a blocking descriptor.
 */
#include "RpcSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <climits>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "RpcPdu.h"

namespace {

// Reads errno, so it must run before any other call that may change it, such as the close on the
// failure paths.
void setError(QELString* error, const char* what)
{
    if (error) *error = QELString::format("%s: %s", what, std::strerror(errno));
}

// A Unix stream socket and the address of `path`; -1 and `error` set on failure.
int unixSocket(const QELString& path, sockaddr_un& addr, QELString* error)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The terminating zero has to fit too: with the 108 bytes of sun_path on Linux, the longest
    // path is 107.
    if (path.size() >= sizeof addr.sun_path) {
        if (error) *error = "socket path too long";
        return -1;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) setError(error, "socket");
    return fd;
}

// Resolves a host and port; null and `error` set on failure.
addrinfo* resolve(const QELString& host, uint16_t port, bool passive, QELString* error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
    addrinfo* res = nullptr;
    std::string service = std::to_string(port);
    // An empty host means every local address for a listener (a null node with AI_PASSIVE), and
    // this machine for a client.
    const char* node = host.empty() ? (passive ? nullptr : "localhost") : host.c_str();
    int rc = getaddrinfo(node, service.c_str(), &hints, &res);
    if (rc != 0) {
        if (error) *error = QELString::format("cannot resolve %s: %s", host.c_str(), gai_strerror(rc));
        return nullptr;
    }
    return res;
}

// Turns off Nagle's algorithm, which could hold back a small PDU until earlier data is
// acknowledged.
void tuneTcp(int fd)
{
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

// The bytes already buffered belong to the stream and move with it. The source gives up its
// descriptor, or its destructor would close the one now owned here.
RpcSocket::RpcSocket(RpcSocket&& o) noexcept
    : m_fd(o.m_fd), m_in(std::move(o.m_in)), m_inStart(o.m_inStart), m_inEnd(o.m_inEnd)
{
    o.m_fd = -1;
    o.m_inStart = o.m_inEnd = 0;
}

RpcSocket& RpcSocket::operator=(RpcSocket&& o) noexcept
{
    if (this != &o) {
        close();
        m_fd = o.m_fd;
        m_in = std::move(o.m_in);
        m_inStart = o.m_inStart;
        m_inEnd = o.m_inEnd;
        o.m_fd = -1;
        o.m_inStart = o.m_inEnd = 0;
    }
    return *this;
}

// May be called repeatedly. Emptying the buffer keeps leftover bytes of this stream from being
// read as part of another.
void RpcSocket::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_inStart = m_inEnd = 0;
}

// Unlike a close, a shutdown keeps the descriptor number taken while another thread may be blocked
// on it, and writing stays possible.
void RpcSocket::shutdownRead()
{
    if (m_fd >= 0) ::shutdown(m_fd, SHUT_RD);
}

void RpcSocket::shutdownBoth()
{
    if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
}

RpcSocket RpcSocket::listenTcp(const QELString& host, uint16_t port, QELString* error)
{
    addrinfo* res = resolve(host, port, true, error);
    if (!res) return {};
    RpcSocket s;
    // The first address that can be bound and listened on wins. An earlier failure may have left
    // text in `error`, which therefore means something only when the result is invalid.
    for (addrinfo* ai = res; ai; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) continue;
        int one = 1;
        // Lets a restarted server bind its port while old connections linger in TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, ai->ai_addr, ai->ai_addrlen) == 0 && ::listen(fd, 128) == 0) {
            s = RpcSocket(fd);
            break;
        }
        setError(error, "cannot listen");
        ::close(fd);
    }
    freeaddrinfo(res);
    return s;
}

RpcSocket RpcSocket::listenUnix(const QELString& path, QELString* error)
{
    sockaddr_un addr;
    int fd = unixSocket(path, addr, error);
    if (fd < 0) return {};
    // Binding fails if the path already exists, and closing the socket does not remove it, so a
    // leftover file must be deleted beforehand.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 128) != 0) {
        setError(error, "cannot listen");
        ::close(fd);
        return {};
    }
    return RpcSocket(fd);
}

RpcSocket RpcSocket::connectTcp(const QELString& host, uint16_t port, int timeoutMs, QELString* error)
{
    addrinfo* res = resolve(host, port, false, error);
    if (!res) return {};
    RpcSocket s;
    for (addrinfo* ai = res; ai && !s.valid(); ai = ai->ai_next) {
        // Non-blocking, so that connect returns at once and poll can bound the wait. The time-out
        // applies to each address: two unresponsive ones at 3000 ms take about 6 seconds.
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
        if (fd < 0) continue;
        int r = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            r = ::poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
            int soerr = 0;
            socklen_t len = sizeof soerr;
            // Being writable only says that the attempt is over; SO_ERROR tells whether it
            // succeeded.
            if (r == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len) == 0 && soerr == 0) {
                r = 0;
            } else {
                errno = r == 0 ? ETIMEDOUT : soerr;
                r = -1;
            }
        }
        if (r == 0) {
            // Back to blocking mode: writeAll would otherwise take a full send buffer for a lost
            // peer.
            int flags = fcntl(fd, F_GETFL);
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            tuneTcp(fd);
            s = RpcSocket(fd);
        } else {
            setError(error, "cannot connect");
            ::close(fd);
        }
    }
    freeaddrinfo(res);
    return s;
}

RpcSocket RpcSocket::connectUnix(const QELString& path, QELString* error)
{
    sockaddr_un addr;
    int fd = unixSocket(path, addr, error);
    if (fd < 0) return {};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        setError(error, "cannot connect");
        ::close(fd);
        return {};
    }
    return RpcSocket(fd);
}

RpcSocket RpcSocket::accept() const
{
    for (;;) {
        int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            sockaddr_storage ss;
            socklen_t len = sizeof ss;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len) == 0 && ss.ss_family != AF_UNIX)
                tuneTcp(fd);
            return RpcSocket(fd);
        }
        // An interrupted wait or a client that gave up while queued says nothing about the
        // listener, so it waits on. Other errors, such as running out of descriptors, return an
        // invalid socket.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return {};
    }
}

uint16_t RpcSocket::boundPort() const
{
    sockaddr_storage ss;
    socklen_t len = sizeof ss;
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return 0;
    if (ss.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    if (ss.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port);
    return 0;
}

long RpcSocket::peerUid() const
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel recorded these credentials when the connection was made; the peer does not send
    // them itself.
    if (getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return -1;
    return static_cast<long>(cred.uid);
}

QELString RpcSocket::peerAddress() const
{
    sockaddr_storage ss;
    socklen_t len = sizeof ss;
    if (getpeername(m_fd, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&ss)->sin_addr, text, sizeof text);
    } else if (ss.ss_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<sockaddr_in6*>(&ss)->sin6_addr;
        // An IPv4 peer on an IPv6 socket has its address in the last 4 of the 16 bytes. Printing
        // those gives one peer the same text on either kind of listener.
        if (IN6_IS_ADDR_V4MAPPED(&a))
            inet_ntop(AF_INET, a.s6_addr + 12, text, sizeof text);
        else
            inet_ntop(AF_INET6, &a, text, sizeof text);
    }
    return text;
}

bool RpcSocket::writeAll(const uint8_t* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE, which by
        // default kills the process. A send may take only part: after 6000 of 10000 bytes the loop
        // continues with 4000.
        ssize_t n = ::send(m_fd, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool RpcSocket::writeAll(iovec* pieces, size_t count)
{
    if (count == 1) return writeAll(static_cast<const uint8_t*>(pieces->iov_base), pieces->iov_len);
    // Without this, a list of nothing but empty pieces would still cause a system call. Empty
    // pieces further on are passed over by the >= below.
    while (count > 0 && pieces->iov_len == 0) {
        ++pieces;
        --count;
    }
    while (count > 0) {
        msghdr msg{};
        msg.msg_iov = pieces;
        // The kernel refuses a longer list outright, so the rest waits for the next round.
        msg.msg_iovlen = std::min<size_t>(count, IOV_MAX);
        ssize_t n = ::sendmsg(m_fd, &msg, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        auto left = static_cast<size_t>(n);
        // Skips the pieces sent whole, then shortens the one cut in the middle. With pieces of 24,
        // 4000 and 24 bytes and 1024 sent, the second resumes at offset 1000 with 3000 left.
        while (count > 0 && left >= pieces->iov_len) {
            left -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<uint8_t*>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return true;
}

void RpcSocket::setReceiveTimeout(int ms)
{
    // A zero timeval means no bound. 2500 ms becomes 2 seconds and 500000 microseconds.
    timeval tv{};
    if (ms > 0) {
        tv.tv_sec = ms / 1000;
        tv.tv_usec = (ms % 1000) * 1000;
    }
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Makes one successful receive of whatever is available, so callers loop until they have enough.
// It may move or reallocate the buffer, which invalidates pointers into it.
bool RpcSocket::fill(int timeoutMs, ReadResult& failure)
{
    if (m_inStart > 0 && m_inStart == m_inEnd) m_inStart = m_inEnd = 0;
    // Keeps at least 4096 bytes free, moving the unread bytes to the front before resorting to
    // growth. With size 16384, start 12000 and end 14000, moving 2000 bytes frees 14384 and no
    // growth is needed.
    if (m_in.size() - m_inEnd < 4096) {
        if (m_inStart > 0) {
            std::memmove(m_in.data(), m_in.data() + m_inStart, m_inEnd - m_inStart);
            m_inEnd -= m_inStart;
            m_inStart = 0;
        }
        if (m_in.size() - m_inEnd < 4096) m_in.resize(std::max<size_t>(m_in.size() * 2, 16384));
    }
    for (;;) {
        if (timeoutMs >= 0) {
            pollfd p{m_fd, POLLIN, 0};
            int r = ::poll(&p, 1, timeoutMs);
            if (r == 0) {
                failure = ReadResult::Timeout;
                return false;
            }
            if (r < 0) {
                if (errno == EINTR) continue;
                failure = ReadResult::Closed;
                return false;
            }
        }
        ssize_t n = ::recv(m_fd, m_in.data() + m_inEnd, m_in.size() - m_inEnd, 0);
        if (n > 0) {
            m_inEnd += static_cast<size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 is the peer's orderly end and leaves errno stale, hence the test of n
        // first. EAGAIN here means that the receive time-out ran out.
        failure = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? ReadResult::Timeout : ReadResult::Closed;
        return false;
    }
}

RpcSocket::ReadResult RpcSocket::readPdu(const uint8_t*& pdu, size_t& size, size_t maxFragment, int timeoutMs)
{
    ReadResult failure = ReadResult::Closed;
    // On failure the start is not advanced, so after a Timeout a later call resumes with the part
    // already received.
    while (m_inEnd - m_inStart < RpcPdu::kHeaderSize)
        if (!fill(timeoutMs, failure)) return failure;
    const uint8_t* h = m_in.data() + m_inStart;
    if (h[0] != 5) return ReadResult::Malformed;
    // The high half of byte 4 gives the integer order. Length bytes 0x18 0x00 read as 24 in
    // little-endian order and as 6144 in big-endian.
    uint16_t fragLength = (h[4] & 0xF0) ? uint16_t(h[8] | h[9] << 8) : uint16_t(h[8] << 8 | h[9]);
    if (fragLength < RpcPdu::kHeaderSize) return ReadResult::Malformed;
    // The header stays in the buffer, so another call would give the same result; the stream
    // cannot continue past it.
    if (fragLength > maxFragment) return ReadResult::TooLarge;
    while (m_inEnd - m_inStart < fragLength)
        if (!fill(timeoutMs, failure)) return failure;
    // Taken afresh, because fill may have moved the buffer since h was set.
    pdu = m_in.data() + m_inStart;
    size = fragLength;
    m_inStart += fragLength;
    return ReadResult::Pdu;
}

RpcSocket::ReadResult RpcSocket::readPdu(std::vector<uint8_t>& pdu, size_t maxFragment, int timeoutMs)
{
    const uint8_t* p = nullptr;
    size_t size = 0;
    ReadResult r = readPdu(p, size, maxFragment, timeoutMs);
    // On any other result the caller's vector keeps its old content.
    if (r == ReadResult::Pdu) pdu.assign(p, p + size);
    return r;
}
