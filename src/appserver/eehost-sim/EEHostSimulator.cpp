/*
 * Plays the host's side of an enciphered event connection over loopback TCP. One thread accepts a
 * client, reads its two handshake messages, records the outcome, then plays the front script or
 * the numbered stream until the connection ends, and only then takes the next client. Scripts,
 * stream settings and recorded handshakes are shared with the caller's threads under m_mutex. Stop
 * writes once to the eventfd m_wake, which is not read anywhere here, so it stays readable and
 * ends whichever poll the thread is in or enters next.
 */
#include "EEHostSimulator.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "EEMessage.h"

using namespace EEMessage;

// The keys come as the client holds them; swapping the two directions makes Encode here match the
// client's decoding, and Decode its encoding.
EEHostSimulator::EEHostSimulator(const EECipherKeys& clientKeys) : m_cipher(clientKeys.swapped()) {}

EEHostSimulator::~EEHostSimulator() { Stop(); }

uint16_t EEHostSimulator::Start(uint16_t port)
{
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    // With port 0 the system picks the port at bind; getsockname writes it back into sa, from
    // which the return value is taken.
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(m_listen, 16) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return 0;
    }
    // The eventfd must exist before the thread starts, since its first poll already watches it.
    // Clearing m_stop lets a stopped simulator start again.
    m_wake = eventfd(0, EFD_CLOEXEC);
    m_stop = false;
    m_thread = std::thread([this] { AcceptLoop(); });
    return ntohs(sa.sin_port);
}

void EEHostSimulator::Stop()
{
    // Not joinable before a successful Start or after an earlier Stop, so a repeated call, such as
    // the destructor's, does nothing.
    if (!m_thread.joinable())
        return;
    m_stop = true;
    uint64_t one = 1;
    if (write(m_wake, &one, sizeof one) < 0) {
    }
    // Join before closing: the thread still polls both descriptors, and a closed number could be
    // reused for something else.
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake);
    m_listen = m_wake = -1;
}

void EEHostSimulator::AddScript(std::vector<Step> steps)
{
    std::lock_guard<std::mutex> g(m_mutex);
    // Scripts are used first in, first out, one for each connection with a valid handshake.
    m_scripts.push_back(std::move(steps));
}

void EEHostSimulator::SetStream(const Stream& s)
{
    std::lock_guard<std::mutex> g(m_mutex);
    // PlayStream copies these settings when a connection begins, so a change reaches later
    // connections, not the running one.
    m_stream = s;
}

std::vector<EEHostSimulator::Handshake> EEHostSimulator::Handshakes() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_handshakes;
}

std::vector<uint8_t> EEHostSimulator::Encipher(std::vector<uint8_t> message) const
{
    m_cipher.Encode(message.data(), message.size());
    return message;
}

std::vector<uint8_t> EEHostSimulator::Event(const std::string& netid, const std::string& text, uint32_t time) const
{
    return Encipher(Build(kTypeEvent, 0,
                          {Item::Text(5, "QXP_EVENT"), Item::Text(7, netid), Item::Number(63, time),
                           Item::Text(65, text)}));
}

EEHostSimulator::Step EEHostSimulator::Send(std::vector<uint8_t> bytes, size_t chunk, int chunkPauseMs)
{
    Step s;
    s.kind = Step::Bytes;
    s.bytes = std::move(bytes);
    s.chunk = chunk;
    s.chunkPauseMs = chunkPauseMs;
    return s;
}

EEHostSimulator::Step EEHostSimulator::PauseFor(int ms)
{
    Step s;
    s.kind = Step::Pause;
    s.ms = ms;
    return s;
}

EEHostSimulator::Step EEHostSimulator::CloseNow()
{
    Step s;
    s.kind = Step::Close;
    return s;
}

// The number lets a receiver spot gaps and repeats: event 7 reads "[A=1,B=2,_F1=7]".
std::string EEHostSimulator::StreamText(uint32_t i) { return "[A=1,B=2,_F1=" + std::to_string(i) + "]"; }

bool EEHostSimulator::Sleep(int ms)
{
    pollfd p{m_wake, POLLIN, 0};
    // True only when the full time passed; a wake-up from Stop or a poll error gives false, and
    // the caller ends the connection.
    return poll(&p, 1, ms) == 0;
}

void EEHostSimulator::AcceptLoop()
{
    while (!m_stop) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        int one = 1;
        // Without this the kernel may hold back and merge small writes, which would blur the
        // chunks a step asks for.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++m_connections;
        // Runs on the accepting thread, so further clients wait in the listen backlog until this
        // one is done.
        Serve(fd);
        ::close(fd);
    }
}

bool EEHostSimulator::ReadHandshake(int fd, Handshake& h)
{
    // Exactly two messages long, so bytes the client sends after its handshake stay in the socket.
    uint8_t buf[2 * kHandshakeSize];
    size_t got = 0;
    while (got < sizeof buf) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (poll(fds, 2, 5000) <= 0 || (fds[1].revents & POLLIN)) {
            h.problem = "no handshake within 5 seconds";
            return false;
        }
        ssize_t n = recv(fd, buf + got, sizeof buf - got, 0);
        if (n <= 0) {
            h.problem = "closed during the handshake";
            return false;
        }
        got += size_t(n);
    }
    uint32_t resume[2] = {}, word[2] = {};
    for (int i = 0; i < 2; ++i) {
        uint8_t* m = buf + i * kHandshakeSize;
        // Length and marker are compared before Decode, so they must arrive in clear; the fields
        // from offset 4 on are read after it.
        if (Get16(m) != kHandshakeSize || Get16(m + 2) != kMarker) {
            h.problem = "bad length or marker in handshake " + std::to_string(i + 1);
            return false;
        }
        m_cipher.Decode(m, kHandshakeSize);
        if (Get16(m + 4) != kHeaderLength || Get16(m + 6) != kVersion || std::memcmp(m + 8, "PLVOGZYF", 8) ||
            std::memcmp(m + 24, "KRWBNMA7", 8) || Get16(m + 64) != 16 || Get16(m + 82) != 3850) {
            h.problem = "bad header or body in handshake " + std::to_string(i + 1);
            return false;
        }
        if (Get16(m + kTypeOffset) != (i == 0 ? kTypeAck : kTypeHello)) {
            h.problem = "wrong type in handshake " + std::to_string(i + 1);
            return false;
        }
        resume[i] = Get32(m + 84);
        word[i] = Get32(m + 88);
    }
    // Both messages must name the same resume point, and the first must carry 0 where the second
    // carries the client kind.
    if (resume[0] != resume[1] || word[0] != 0) {
        h.problem = "the two handshake messages disagree";
        return false;
    }
    h.resumePoint = resume[0];
    h.clientKind = word[1];
    h.valid = true;
    return true;
}

bool EEHostSimulator::SendAll(int fd, const uint8_t* p, size_t n)
{
    // A client that stops reading must not hold up Stop.
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of SIGPIPE;
        // MSG_DONTWAIT moves the waiting into the poll below, which Stop can end.
        ssize_t r = send(fd, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno == EAGAIN) {
            pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wake, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 && errno != EINTR)
                return false;
            if (fds[1].revents & POLLIN)
                return false;
            continue;
        }
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

bool EEHostSimulator::WaitClosed(int fd)
{
    // Idle until the client goes away or the simulator stops.
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return false;
        if (fds[1].revents & POLLIN)
            return false;
        // A hang-up or error also sets revents without POLLIN; recv then reports the end. Data
        // that does arrive is thrown away.
        if (fds[0].revents) {
            uint8_t b[256];
            if (recv(fd, b, sizeof b, 0) <= 0)
                return true;
        }
    }
}

bool EEHostSimulator::PlayStream(int fd, uint32_t resumePoint)
{
    Stream s;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        s = m_stream;
    }
    // Resend from the resume point on: every event whose time is not before it.
    uint32_t first = resumePoint > s.baseTime ? resumePoint - s.baseTime : 0;
    std::vector<uint8_t> batch;
    // Resume point 1000000007 with base 1000000000 starts at event 7, so the event at the resume
    // point itself is sent again. If it lies past the last event, nothing is sent and the
    // connection just idles.
    for (uint32_t i = first; i < s.count && !m_stop;) {
        batch.clear();
        uint32_t n = 0;
        // At least one event goes into a batch; with perWrite 0 taken literally, i would never
        // advance.
        for (; n < std::max(1u, s.perWrite) && i < s.count; ++n, ++i) {
            auto e = Event(s.netid, StreamText(i), s.baseTime + i);
            batch.insert(batch.end(), e.begin(), e.end());
        }
        size_t chunk = s.chunk ? s.chunk : batch.size();
        for (size_t off = 0; off < batch.size(); off += chunk)
            if (!SendAll(fd, batch.data() + off, std::min(chunk, batch.size() - off)))
                return false;
        // Counted once the whole batch is out; a batch broken off midway adds nothing.
        m_eventsSent += n;
    }
    return WaitClosed(fd);
}

void EEHostSimulator::Serve(int fd)
{
    Handshake h;
    bool ok = ReadHandshake(fd, h);
    std::vector<Step> script;
    bool scripted = false;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // Failed handshakes are recorded too, but they take no script: it stays in front for the
        // next valid connection.
        m_handshakes.push_back(h);
        if (ok && !m_scripts.empty()) {
            script = std::move(m_scripts.front());
            m_scripts.pop_front();
            scripted = true;
        }
    }
    if (!ok)
        return;
    if (!scripted) {
        PlayStream(fd, h.resumePoint);
        return;
    }
    for (const Step& s : script) {
        if (m_stop)
            return;
        switch (s.kind) {
        case Step::Pause:
            if (!Sleep(s.ms))
                return;
            break;
        case Step::Close:
            return;
        case Step::Bytes: {
            // A chunk of 100 sends 250 bytes as 100, 100 and 50. An empty step gets chunk 0, but
            // then the loop body never runs.
            size_t chunk = s.chunk ? s.chunk : s.bytes.size();
            for (size_t off = 0; off < s.bytes.size(); off += chunk) {
                // The pause falls between chunks, hence not at offset 0.
                if (off && s.chunkPauseMs && !Sleep(s.chunkPauseMs))
                    return;
                if (!SendAll(fd, s.bytes.data() + off, std::min(chunk, s.bytes.size() - off)))
                    return;
            }
            break;
        }
        }
    }
    // A script without a Close step leaves the connection open until the client closes it or Stop
    // is called.
    WaitClosed(fd);
}
