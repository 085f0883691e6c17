#pragma once
// One client thread of the listener: keeps a connection to one
// event-enablement host, reconnects with retries, turns every event into a
// queue record on the queue of the MVS host its Netid names, writes the data
// and debug logs, and keeps the host's resume point in the registry.
//
// The resume point moves past an event only once the event is durably in its
// queue (or was dropped as unusable), and it is saved with every group
// commit: events are committed together while more are buffered, at most
// kMaxGroupEvents at a time, so that a crash costs at most one group resent
// (and the event at the resume point, which the host sends again). While a
// queue refuses an event the client retries it and reads nothing more from
// its host.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EECipherKeys.h"
#include "EEClient.h"
#include "MVSQueue.h"
#include "QELString.h"

class ServiceState;

using FindQueueFn = MVSQueue* (*)(const char* netid);

struct ZRNClientConfig {
    FindQueueFn find = nullptr;
    QELString host;
    unsigned long numMaxRetries = 0;
    unsigned long retryWait = 0;
    unsigned long receiveBuffer = 0;
    unsigned long debugCollect = 0;
    uint16_t port = 0;
    ServiceState* state = nullptr;
    EECipherKeys keys;
};

class ZRNClient {
public:
    // Most events made durable by one commit.
    static constexpr unsigned kMaxGroupEvents = 256;

    explicit ZRNClient(const ZRNClientConfig& config);
    ~ZRNClient();
    ZRNClient(const ZRNClient&) = delete;
    ZRNClient& operator=(const ZRNClient&) = delete;

    // The thread's entry: Run, then the exit line.
    static int ThreadProc(ZRNClientConfig config);
    // 0: the service stops; 1: the first connection failed for good;
    // 2: a reconnection failed for good.
    int Run();
    bool Connect();
    bool RetryConnect();
    // Receives until the service stops or the connection breaks.
    void ProcessEvents();

    void OpenDataLog();
    void OpenZrnLog();
    std::string ElapsedStamp();
    std::string FormatGenericRecord() const;

    // The resume point as last made durable (seconds since 1970).
    uint32_t ResumePoint() const { return m_resumePoint; }

private:
    enum class Outcome { Done, Stopping };
    Outcome HandleEvent(const QXPRecord& record);
    // Waits until every queue written since the last commit is on disk; false
    // when the service stops first.
    bool CommitQueues();
    void SaveResumePoint();
    void ReadLogSettings(bool dataLog, QELString& directory, QELString& prefix);
    std::string LogFileName(const char* extension) const;
    void CloseLogs();
    bool Running() const;
    bool Paused() const;
    QELString Where() const;

    ZRNClientConfig m_config;
    std::unique_ptr<EEClient> m_client;
    bool m_retrying = false;
    bool m_running = false;
    bool m_logsOpened = false;
    size_t m_bufferSize = 4096;

    FILE* m_dataLog = nullptr;
    FILE* m_zrnLog = nullptr;
    QELString m_logDirectory, m_logPrefix;
    int m_dataLogDay = 0;
    std::chrono::steady_clock::time_point m_lastStamp{};
    bool m_haveStamp = false;
    unsigned long m_dataLoggingEnabled = 0;
    unsigned long m_logOnly = 0;

    QELString m_netid, m_eventText;   // of the current event
    std::vector<uint8_t> m_record;
    std::string m_textForm;
    std::set<MVSQueue*> m_uncommitted;

    uint32_t m_resumePoint = 0;   // durable; written as CacheEventTime
    uint32_t m_handledTime = 0;   // time of the last event handled
    uint32_t m_savedResumePoint = 0;
    unsigned m_groupEvents = 0;        // handled since the last commit
};
