#pragma once
// One TCP connection to an event-enablement host: connects, sends the two
// handshake messages with the resume point and the client kind, then
// receives, deciphers and checks the host's messages and hands every event
// over as a QXPRecord.
//
// Every wait is bounded: Receive waits at most its wait time (5 s unless set)
// for a whole message, and a wake descriptor (an eventfd of the caller) ends
// any wait at once, so a stalled host never holds up a stop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EECipher.h"
#include "QXPRecord.h"

class EEClient {
public:
    EEClient(uint32_t resumePoint, const EECipherKeys& keys);
    ~EEClient();
    EEClient(const EEClient&) = delete;
    EEClient& operator=(const EEClient&) = delete;

    // Port 0 means 4030. True when connected and both handshakes were sent.
    bool Connect(const std::string& host, uint16_t port, uint32_t clientKind);
    bool Send(uint8_t* message, size_t length);
    // 1: a record is ready (CurrentRecord); 0: nothing within the wait time,
    // or woken, or not connected; -1: the connection failed or was closed.
    int Receive();
    bool Close();

    const QXPRecord* CurrentRecord() const { return m_record.get(); }
    uint32_t GetLastEventTime() const { return m_resumePoint; }
    // True when further whole or partial messages are buffered behind the
    // record last delivered (the next Receive parses them first).
    bool HasPending() const { return m_pending; }
    bool IsConnected() const { return m_connected; }

    const std::string& LastErrorText() const { return m_errorText; }
    int LastErrorNumber() const { return m_errorNumber; }
    const std::string& RemoteAddressText() const { return m_remoteText; }
    const std::string& LocalAddressText() const { return m_localText; }
    // Messages passed over as bad data since the client was made.
    uint64_t BadMessages() const { return m_badMessages; }

    // Frames, deciphers and parses bytes as if read from the host, calling
    // onRecord for every record delivered (offline checks of the framing).
    void Feed(const uint8_t* data, size_t length, const std::function<void(const QXPRecord&)>& onRecord);

    void SetWaitMilliseconds(int ms) { m_waitMs = ms; }
    // A descriptor that becomes readable when the caller wants every wait to
    // end (not owned; -1 for none).
    void SetWakeFd(int fd) { m_wakeFd = fd; }

private:
    enum class Wait { Ready, TimedOut, Woken, Failed };
    Wait WaitFor(short events, int timeoutMs);
    bool ParseReceive();
    void Compact();
    // Counts `got` bytes just placed behind the buffered ones, less what is
    // still to be dropped of an over-long message.
    void Took(size_t got);
    void BadData(const char* why);
    void SetError(const char* fmt, int number);

    EECipher m_cipher;
    uint32_t m_resumePoint;
    std::unique_ptr<QXPRecord> m_record;
    std::string m_host;
    std::string m_remoteText, m_localText;
    uint32_t m_localAddress = 0, m_remoteAddress = 0;
    int m_socket = -1;
    bool m_connected = false;
    std::vector<uint8_t> m_buffer;  // receive buffer, 32767 bytes while connected
    size_t m_begin = 0;             // first unparsed byte
    size_t m_end = 0;               // end of the buffered bytes
    size_t m_discard = 0;           // bytes of an over-long message still to drop
    bool m_pending = false;
    std::string m_errorText;
    int m_errorNumber = 0;
    uint64_t m_badMessages = 0;
    int m_waitMs = 5000;
    int m_wakeFd = -1;
};
