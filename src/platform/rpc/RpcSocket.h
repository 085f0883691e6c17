#pragma once
// A stream socket of the run time (TCP or Unix), owning its descriptor, with
// the calls the transports need: listen, accept, connect with a time-out,
// whole writes, and reading one PDU at a time through an input buffer.
#include <sys/types.h>
#include <sys/uio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QELString.h"

class RpcSocket {
public:
    RpcSocket() = default;
    explicit RpcSocket(int fd) : m_fd(fd) {}
    ~RpcSocket() { close(); }
    RpcSocket(RpcSocket&& o) noexcept;
    RpcSocket& operator=(RpcSocket&& o) noexcept;
    RpcSocket(const RpcSocket&) = delete;
    RpcSocket& operator=(const RpcSocket&) = delete;

    // Listening sockets. `port` 0 takes a free port; `boundPort` answers it.
    static RpcSocket listenTcp(const QELString& host, uint16_t port, QELString* error);
    static RpcSocket listenUnix(const QELString& path, QELString* error);
    // Connected sockets; `timeoutMs` bounds the connection (TCP).
    static RpcSocket connectTcp(const QELString& host, uint16_t port, int timeoutMs, QELString* error);
    static RpcSocket connectUnix(const QELString& path, QELString* error);

    RpcSocket accept() const;
    uint16_t boundPort() const;
    // Effective uid of the process at the other end of a Unix socket; -1 if unknown.
    long peerUid() const;
    // Numeric address of the other end of a TCP socket (an IPv4 peer as
    // a.b.c.d, also over IPv6); "" for a Unix socket or when unknown.
    QELString peerAddress() const;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void close();
    // Ends reading (a blocked reader sees the end) or both directions.
    void shutdownRead();
    void shutdownBoth();

    // Writes all bytes; false when the peer is gone.
    bool writeAll(const uint8_t* data, size_t size);
    bool writeAll(const std::vector<uint8_t>& b) { return writeAll(b.data(), b.size()); }
    // Writes the pieces one after the other, gathered into as few system
    // calls as the kernel takes; false when the peer is gone. The pieces
    // are used up: they may be changed.
    bool writeAll(iovec* pieces, size_t count);

    // Bounds every later blocking read (0: no bound); a read that runs out
    // of time reports Timeout. Cheaper than a time-out per read.
    void setReceiveTimeout(int ms);

    enum class ReadResult { Pdu, Closed, Timeout, TooLarge, Malformed };
    // Reads one whole fragment into `pdu` (header included). `timeoutMs` >= 0
    // bounds the wait for each piece of data; < 0 waits as long as the
    // receive time-out allows. A fragment longer than `maxFragment` is
    // refused without being read.
    ReadResult readPdu(std::vector<uint8_t>& pdu, size_t maxFragment, int timeoutMs);
    // The same without a copy: `pdu` points at the fragment in the input
    // buffer, valid until the next read of this socket.
    ReadResult readPdu(const uint8_t*& pdu, size_t& size, size_t maxFragment, int timeoutMs);
    // True when a PDU (or part of one) is already buffered.
    bool hasBuffered() const { return m_inEnd > m_inStart; }

private:
    bool fill(int timeoutMs, ReadResult& failure);

    int m_fd = -1;
    std::vector<uint8_t> m_in;
    size_t m_inStart = 0;
    size_t m_inEnd = 0;
};
