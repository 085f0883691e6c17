#pragma once
// A stand-in event-enablement host on loopback. It accepts one client at a
// time, checks and records both handshake messages and their resume point,
// then plays the next connection script (enciphered messages sent whole, in
// chunks or several per write, pauses, a close) or, when no script is left,
// streams numbered events from the client's resume point on, as a host
// resends after a reconnect.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EECipher.h"

class EEHostSimulator {
public:
    struct Handshake {
        bool valid = false;
        std::string problem;  // why it is not valid
        uint32_t resumePoint = 0;
        uint32_t clientKind = 0;
    };
    struct Step {
        enum Kind { Bytes, Pause, Close } kind = Bytes;
        std::vector<uint8_t> bytes;  // sent as they stand (already enciphered)
        size_t chunk = 0;            // bytes per write, 0 for one write
        int chunkPauseMs = 0;        // pause between chunks
        int ms = 0;                  // Pause
    };
    struct Stream {
        uint32_t count = 0;       // events 0 .. count-1
        uint32_t baseTime = 1000000000;  // event i carries the time baseTime + i
        std::string netid = "NET1";
        uint32_t perWrite = 1;    // events per write
        size_t chunk = 0;         // bytes per write within a batch, 0 for whole
    };

    // keys: as the client holds them; the host sends with the client's
    // receiving material and receives with its sending material.
    explicit EEHostSimulator(const EECipherKeys& clientKeys);
    ~EEHostSimulator();
    EEHostSimulator(const EEHostSimulator&) = delete;
    EEHostSimulator& operator=(const EEHostSimulator&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port); returns the port, 0 on failure.
    uint16_t Start(uint16_t port = 0);
    void Stop();

    void AddScript(std::vector<Step> steps);
    void SetStream(const Stream& s);

    std::vector<Handshake> Handshakes() const;
    size_t Connections() const { return m_connections.load(); }
    // Stream events sent so far (resent ones included).
    uint64_t EventsSent() const { return m_eventsSent.load(); }

    // A clear message enciphered as the host sends it.
    std::vector<uint8_t> Encipher(std::vector<uint8_t> message) const;
    // An enciphered event (type 3849) with its Netid, event text and time.
    std::vector<uint8_t> Event(const std::string& netid, const std::string& text, uint32_t time) const;
    static Step Send(std::vector<uint8_t> bytes, size_t chunk = 0, int chunkPauseMs = 0);
    static Step PauseFor(int ms);
    static Step CloseNow();
    // The event text of stream event i.
    static std::string StreamText(uint32_t i);

private:
    void AcceptLoop();
    void Serve(int fd);
    bool ReadHandshake(int fd, Handshake& h);
    bool SendAll(int fd, const uint8_t* p, size_t n);
    bool PlayStream(int fd, uint32_t resumePoint);
    bool WaitClosed(int fd);
    bool Sleep(int ms);

    EECipher m_cipher;  // host view
    int m_listen = -1;
    int m_wake = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::deque<std::vector<Step>> m_scripts;
    Stream m_stream;
    std::vector<Handshake> m_handshakes;
    std::atomic<size_t> m_connections{0};
    std::atomic<uint64_t> m_eventsSent{0};
};
