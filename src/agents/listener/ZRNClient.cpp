/*
 * Keeps the connection to one host alive and moves its events into the queues. Run alternates
 * between ProcessEvents, which receives until the connection breaks or the service stops, and
 * Connect or RetryConnect. HandleEvent formats each record, finds the queue by Netid and enqueues
 * it; CommitQueues then makes the group durable and moves m_resumePoint, which SaveResumePoint
 * writes to the registry and Connect reads back. The order matters: the saved time follows the
 * commit, not the receipt.
 */
#include "ZRNClient.h"

#include <cerrno>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

#include "EEMessage.h"
#include "EscapeForLog.h"
#include "ListenerLog.h"
#include "ListenerRegistry.h"
#include "QELException.h"
#include "QELRegKey.h"
#include "ServiceState.h"
#include "ZrnEventFormat.h"

namespace {
constexpr unsigned long kDefaultRetryWait = 30000;
constexpr unsigned long kQueueRetryMs = 1000;

std::tm LocalNow()
{
    // localtime_r fills a local buffer, so client threads do not share the static one of
    // localtime.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

QELString EnablerPath(const QELString& host) { return ListenerRegistry::Path("Settings\\EventEnablers\\") + host; }
}

ZRNClient::ZRNClient(const ZRNClientConfig& config) : m_config(config) {}

ZRNClient::~ZRNClient()
{
    m_client.reset();
    CloseLogs();
}

QELString ZRNClient::Where() const
{
    return m_config.host + ":" + QELString(std::to_string(m_config.port));
}

// Without a state object the answer is false, as if the service were stopping.
bool ZRNClient::Running() const { return m_config.state && !m_config.state->IsStopping(); }

int ZRNClient::ThreadProc(ZRNClientConfig config)
{
    int rc;
    {
        // The inner block destroys the client, closing its connection and logs, before the exit
        // line is written.
        ZRNClient client(config);
        rc = client.Run();
    }
    ZRN_LOG(1, "ZRN Client processing thread " << ZrnThreadId() << " exited with return code=" << rc);
    return rc;
}

// Returns 0 when a stop ended the thread, 1 when the first connection could not be made within the
// retries, and 2 when a lost one could not be made again.
int ZRNClient::Run()
{
    ZRN_LOG(1, "ZRN Client processing thread " << ZrnThreadId() << " started");
    if (!Connect()) {
        // While this is set, Connect leaves out its success line, since RetryConnect writes its
        // own.
        m_retrying = true;
        if (!RetryConnect()) {
            if (Running()) {
                ZRN_LOG(4, "Unable to connect to ZRN. Terminating thread due to connectivity problem"
                               << " on " << Where());
                return 1;
            }
            ZRN_LOG(1, "ZRN retry routine exited due to service stopping for " << Where());
            return 0;
        }
        m_retrying = false;
    }
    for (;;) {
        try {
            ProcessEvents();
        } catch (...) {
            // m_netid and m_eventText are members so that they still hold the last event
            // HandleEvent took up after the exception has unwound it.
            ZRN_LOG(4, "Invalid ZRN Event Received from " << Where() << " Data->SOURCE: [" << EscapeForLog(m_netid)
                                                          << "] NAME_VALUE_PAIRS: [" << EscapeForLog(m_eventText)
                                                          << "]");
            ZRN_LOG(4, "Unknown exception occurred on ZRN event received. ZRN event ignored");
            // With m_running still set the connection is kept and ProcessEvents is entered again;
            // otherwise control goes on to the reconnect below.
            if (m_running)
                continue;
        }
        if (!Running())
            return 0;
        if (Connect())
            continue;
        m_retrying = true;
        if (RetryConnect()) {
            m_retrying = false;
            continue;
        }
        if (!Running()) {
            ZRN_LOG(1, "ZRN retry routine exited due to service stopping for " << Where());
            return 0;
        }
        ZRN_LOG(4, "Unable to reconnect to ZRN. Terminating thread due to connectivity problem on " << Where());
        return 2;
    }
}

bool ZRNClient::Paused() const
{
    if (!m_config.state)
        return false;
    ServiceState::State st = m_config.state->Get();
    return st == ServiceState::Paused || st == ServiceState::PausePending;
}

bool ZRNClient::Connect()
{
    for (;;) {
        // A paused service makes no attempt: the client waits for continue,
        // so that a pause spends none of the retries.
        if (Paused()) {
            ZRN_LOG(2, "Connection to event enablement on Host " << Where() << " waits while the service is paused");
            if (!m_config.state->WaitWhilePaused()) {
                m_running = false;
                return false;
            }
        }
        QELRegKey host(HKEY_LOCAL_MACHINE, EnablerPath(m_config.host));
        if (!host.isValid()) {
            ZRN_LOG(4, "Required key " << m_config.host << " is missing");
            return false;
        }
        // A stored CacheEventTime replaces the point in memory on each attempt, and all three
        // marks start from it. Without the value the point in memory is used.
        unsigned long cached = m_resumePoint;
        if (host.GetValue("CacheEventTime", cached))
            m_resumePoint = m_savedResumePoint = m_handledTime = uint32_t(cached);
        // Each attempt gets a new client, which takes the resume point at construction, so the
        // registry must be read first.
        m_client = std::make_unique<EEClient>(m_resumePoint, m_config.keys);
        // Set before Connect, so that a pause or stop can also cut the attempt short.
        if (m_config.state)
            m_client->SetWakeFd(m_config.state->WakeFd());
        if (m_client->Connect(m_config.host, m_config.port, EEMessage::kListenerKind)) {
            if (!m_retrying)
                ZRN_LOG(2, "Connected to event enablement on Host " << Where());
            m_running = true;
            return true;
        }
        m_running = false;
        // A pause that came during the attempt cut it short: it is made
        // again after continue, and not counted.
        if (Paused())
            continue;
        ZRN_LOG(4, "Cannot connect to event enablement on Host " << Where() << " (" << m_client->LastErrorText()
                                                                  << ")");
        return false;
    }
}

bool ZRNClient::RetryConnect()
{
    // The wait is in milliseconds: the default of 30000 is logged as 30 seconds. A setting of 0
    // selects the default here, and the largest 32-bit count for the retries.
    unsigned long wait = m_config.retryWait ? m_config.retryWait : kDefaultRetryWait;
    unsigned long max = m_config.numMaxRetries ? m_config.numMaxRetries : 4294967295ul;
    ZRN_LOG(2, "Retry routine entered: attempting to reestablish connection every " << wait / 1000 << " seconds "
                                                                                     << "on " << Where());
    ZRN_LOG(0, "Retry connection attempt: " << 1 << " of " << max << " on " << Where());
    // The first wait comes before the first attempt, because the caller has just failed to
    // connect. With a maximum of 3 there are three waits and three attempts, and no wait after the
    // last.
    if (!m_config.state->SleepFor(wait))
        return false;
    for (unsigned long i = 1; i <= max; ++i) {
        if (!Running())
            return false;
        if (Connect()) {
            ZRN_LOG(2, "Reconnected to event enablement on Host " << Where());
            return true;
        }
        if (i < max) {
            ZRN_LOG(0, "Retry connection attempt: " << i + 1 << " of " << max << " on " << Where());
            if (!m_config.state->SleepFor(wait))
                return false;
        }
        // Where unsigned long has 32 bits, i would wrap to 0 after this value and the loop would
        // never end.
        if (i == 4294967295ul)
            break;
    }
    ZRN_LOG(4, QELString::format("Exceeded number of retry attempts in Retry routine on %s:%i",
                                 m_config.host.c_str(), int(m_config.port)));
    return false;
}

void ZRNClient::ProcessEvents()
{
    // The logs are opened on the first entry only and stay open across reconnects. The flag is set
    // before the attempt, so a failed opening is not repeated on each reconnect.
    if (!m_logsOpened) {
        m_logsOpened = true;
        m_bufferSize = m_config.receiveBuffer ? m_config.receiveBuffer : 4096;
        try {
            OpenDataLog();
            if (m_config.debugCollect)
                OpenZrnLog();
        } catch (const QELException& e) {
            // A settings fault: events still flow, without these two logs.
            ZRN_LOG(4, "ERROR: data and debug logs of " << Where() << " are off: " << e.lastText());
            CloseLogs();
            m_dataLoggingEnabled = 0;
        }
    }
    while (m_running) {
        // The state is looked at before each Receive, so a stop or pause takes effect between two
        // events.
        ServiceState::State st = m_config.state->Get();
        if (st == ServiceState::StopPending || st == ServiceState::Stopped) {
            // If this commit fails while stopping, CommitQueues gives up at once and leaves
            // m_resumePoint alone, so the save below covers only events committed earlier.
            CommitQueues();
            SaveResumePoint();
            m_client.reset();
            break;
        }
        if (st == ServiceState::Paused || st == ServiceState::PausePending) {
            // Committed before the wait, so that events already taken do not lie unwritten for the
            // length of the pause.
            CommitQueues();
            if (!m_config.state->WaitWhilePaused()) {
                SaveResumePoint();
                m_client.reset();
                m_running = false;
                return;
            }
        }
        // 1 means a record is ready in CurrentRecord, 0 that none came but the connection still
        // holds; anything else ends the connection.
        int r = m_client->Receive();
        if (r == 1) {
            if (HandleEvent(*m_client->CurrentRecord()) == Outcome::Stopping)
                continue;  // the loop head saves and ends
            // A group ends when nothing more is buffered, or at its largest.
            ++m_groupEvents;
            // The && order matters: CommitQueues runs only when the group has ended, and the point
            // is saved only if it succeeded. If three events arrive together, the first two find
            // more pending and go on, and the third commits all three with one save.
            if ((!m_client->HasPending() || m_groupEvents >= kMaxGroupEvents) && CommitQueues())
                SaveResumePoint();
        } else if (r == 0) {
            if (CommitQueues())
                SaveResumePoint();
        } else {
            ZRN_LOG(4, "Socket error returned. Connection broken on " << Where() << " ("
                                                                      << m_client->LastErrorText() << ")");
            // Events already enqueued stay valid when the connection breaks. The save must come
            // before the reconnect, because Connect would load the older registry value over
            // m_resumePoint.
            CommitQueues();
            SaveResumePoint();
            break;
        }
    }
    // Tells the catch block in Run that there is no connection to carry on with, should an
    // exception come later.
    m_running = false;
}

ZRNClient::Outcome ZRNClient::HandleEvent(const QXPRecord& record)
{
    // Field 7 carries the Netid and field 65 the name and value text. If either is absent, the
    // event is handled as invalid.
    const char* netid = record.Value(7);
    const char* text = record.Value(65);
    m_netid = netid ? netid : "";
    m_eventText = text ? text : "";
    uint32_t eventTime = record.EventTime();
    // Used for dropped events as well as queued ones, so that the resume point moves past an event
    // that can never be delivered. A record with event time 0 leaves the mark where it was.
    auto done = [&] {
        if (eventTime)
            m_handledTime = eventTime;
        return Outcome::Done;
    };
    auto sourceLine = [&] {
        return "SOURCE: [" + EscapeForLog(m_netid) + "] NAME_VALUE_PAIRS: [" + EscapeForLog(m_eventText) + "]";
    };

    ZrnFormat f = (netid && text) ? FormatZrnEvent(m_eventText, m_bufferSize, m_record, m_textForm)
                                  : ZrnFormat::Invalid;
    if (f == ZrnFormat::Invalid) {
        ZRN_LOG(4, "ERROR: Invalid ZRN format received from " << Where());
        ZRN_LOG(4, sourceLine());
        return done();
    }
    if (f == ZrnFormat::TooLarge) {
        ZRN_LOG(4, "ERROR: ZRN event from " << Where() << " does not fit the work buffer of " << m_bufferSize
                                            << " bytes (or has a value over 1023 bytes); event dropped");
        ZRN_LOG(4, sourceLine());
        return done();
    }
    // The queue is looked up even in log-only mode, so an event for an unknown Netid is dropped
    // there too.
    MVSQueue* queue = m_config.find ? m_config.find(m_netid.c_str()) : nullptr;
    if (!queue) {
        ZRN_LOG(4, QELString::format("ERROR: ZRN event received for an MVS Host that is not configured. [Netid=%s]",
                                     EscapeForLog(m_netid).c_str()));
        ZRN_LOG(4, sourceLine());
        return done();
    }
    ZRN_LOG(0, "ZRN Event Received from " << Where() << " Data->" << sourceLine());
    // Such an event is still queued: a leading attribute of 65537, for example, is kept as 1.
    if (f == ZrnFormat::Wrapped) {
        ZRN_LOG(3, "WARNING: ZRN event from " << Where()
                                              << " has a leading attribute outside 0 to 65535; its low 16 bits are kept");
        ZRN_LOG(3, sourceLine());
    }

    // Log-only mode skips the queue but still writes the logs below and counts the event as
    // handled.
    if (!m_logOnly) {
        bool logged = false;
        // Ends when the event is taken, refused for its size, or overtaken by a stop. A full or
        // unopened queue is tried again every 1000 ms, which holds this host's later events back
        // and so keeps their order.
        for (;;) {
            QELQueueResult r = queue->Enqueue(m_record.data(), uint32_t(m_record.size()));
            if (r == QELQ_OK)
                break;
            if (r == QELQ_TOO_LARGE) {
                // No retry can make it fit: the event is refused, and the
                // host's later events (and the resume point) go on past it.
                ZRN_LOG(4, "ERROR: ZRN event from " << Where() << " refused: its queue record of "
                                                    << m_record.size() << " bytes is larger than the cell size of the queue ["
                                                    << queue->Path() << "]; event dropped");
                ZRN_LOG(4, sourceLine());
                if (logged)
                    ZRN_LOG(2, "The queue [" << queue->Path() << "] takes events again");
                return done();
            }
            if (!logged) {
                ZRN_LOG(4, "ERROR: the queue [" << queue->Path() << "] refused an event from " << Where() << " ("
                                                << (r == QELQ_FULL ? "full" : "not open")
                                                << "); retrying, no more events are read from this host meanwhile");
                logged = true;
            }
            // What went before is made durable, so the resume point may move up to here.
            if (CommitQueues())
                SaveResumePoint();
            // Returning without done() leaves m_handledTime at the event before, so the resume
            // point does not pass the one still waiting.
            if (!m_config.state->SleepFor(kQueueRetryMs))
                return Outcome::Stopping;
        }
        if (logged)
            ZRN_LOG(2, "The queue [" << queue->Path() << "] takes events again");
        // A set, so a queue that took many events of the group is committed once. It is filled
        // only after a successful Enqueue.
        m_uncommitted.insert(queue);
    }
    // The data log lists the events that were queued (or, log only, would
    // have been): a refused event is not among them.
    if (m_dataLog && LocalNow().tm_mday != m_dataLogDay) {
        // OpenDataLog opens a file only when m_dataLog is null, hence the reset. It also reads the
        // settings again, so a changed DataLoggingEnabled or LogOnly takes effect at this point.
        std::fclose(m_dataLog);
        m_dataLog = nullptr;
        OpenDataLog();
    }
    if (m_dataLog) {
        std::string line = ElapsedStamp() + EscapeForLog(m_textForm) + "\n";
        std::fwrite(line.data(), 1, line.size(), m_dataLog);
        std::fflush(m_dataLog);
    }
    if (m_config.debugCollect) {
        std::string line = FormatGenericRecord();
        // The limit is tested before the newline is added: with a buffer of 4096, a line of 4095
        // bytes is written and one of 4096 is not.
        if (line.size() >= m_bufferSize)
            ZRN_LOG(4, "ERROR: debug collection line of " << line.size() << " bytes does not fit the work buffer of "
                                                          << m_bufferSize << " bytes; not written");
        else if (m_zrnLog) {
            line += "\n";
            std::fwrite(line.data(), 1, line.size(), m_zrnLog);
            std::fflush(m_zrnLog);
        }
    }
    return done();
}

// Returns false only when a stop came during the wait between tries; the queues not yet committed
// then stay in the set and the resume point does not move.
bool ZRNClient::CommitQueues()
{
    bool logged = false;
    while (!m_uncommitted.empty()) {
        MVSQueue* q = *m_uncommitted.begin();
        if (q->Commit() == QELQ_OK) {
            // Removed as soon as it is durable, so a later try goes on with the queues that are
            // left.
            m_uncommitted.erase(m_uncommitted.begin());
            continue;
        }
        if (!logged) {
            ZRN_LOG(4, "ERROR: events could not be written to the queue [" << q->Path() << "]: " << q->LastError()
                                                                           << "; retrying");
            logged = true;
        }
        if (!m_config.state->SleepFor(kQueueRetryMs))
            return false;
    }
    // Reached only with the set empty. If events timed 100 and 105 went to two queues, the point
    // becomes 105 once both are committed, not after the first.
    m_resumePoint = m_handledTime;
    m_groupEvents = 0;
    return true;
}

void ZRNClient::SaveResumePoint()
{
    // Spares a registry write when nothing has moved. After a failed write m_savedResumePoint
    // keeps its old value, so the next call tries again.
    if (m_resumePoint == m_savedResumePoint)
        return;
    QELRegKey host(HKEY_LOCAL_MACHINE, EnablerPath(m_config.host));
    if (host.isValid() && host.SetValue("CacheEventTime", static_cast<unsigned long>(m_resumePoint)))
        m_savedResumePoint = m_resumePoint;
    else
        ZRN_LOG(4, "ERROR: could not save CacheEventTime for " << Where() << ": " << host.LastError());
}

void ZRNClient::ReadLogSettings(bool dataLog, QELString& directory, QELString& prefix)
{
    QELRegKey settings(HKEY_LOCAL_MACHINE, ListenerRegistry::Path("Settings"));
    QELRegKey log(settings, "Log");
    // The exception ends up in ProcessEvents on the first opening, which then goes on without the
    // two logs.
    if (!settings.isValid() || !log.isValid())
        throw QELException(__FILE__, __LINE__, "CServiceModule", "QELZRNListenerSvc", "Required key 'Log' missing");
    if (dataLog) {
        // Cleared first, so a missing value means off. Opening the debug log passes false and
        // leaves both switches alone.
        m_dataLoggingEnabled = m_logOnly = 0;
        log.GetValue("DataLoggingEnabled", m_dataLoggingEnabled);
        log.GetValue("LogOnly", m_logOnly);
    }
    // The caller passes members that may hold earlier values; clearing them lets a removed setting
    // fall back to its default.
    prefix.clear();
    log.GetValue("Prefix", prefix);
    if (prefix.empty())
        prefix = "ZRNLI";
    directory.clear();
    log.GetValue("Directory", directory);
    if (directory.empty()) {
        QELRegKey root(HKEY_LOCAL_MACHINE, ListenerRegistry::kRoot);
        QELString install;
        if (!root.isValid() || !root.GetValue("InstallDirectory", install))
            throw QELException(__FILE__, __LINE__, "CServiceModule", "QELZRNListenerSvc",
                               "Required key 'InstallDirectory' missing");
        // The same directory as the diagnostic log.
        directory = install + "/Logs";
    }
}

// For host HOST1 and the default prefix, the data log is named ZRNLI_HOST1_ followed by eight date
// digits and .dat.
std::string ZRNClient::LogFileName(const char* extension) const
{
    std::tm tm = LocalNow();
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &tm);
    // The host name is a registry key name: keep it from leaving the directory.
    std::string host = m_config.host;
    for (char& c : host)
        if (c == '/' || c == '\\')
            c = '_';
    return m_logDirectory + "/" + m_logPrefix + "_" + host + "_" + date + extension;
}

void ZRNClient::OpenDataLog()
{
    ReadLogSettings(true, m_logDirectory, m_logPrefix);
    // Remembered even when logging is off; HandleEvent compares it with the current day to start a
    // new file.
    m_dataLogDay = LocalNow().tm_mday;
    // Mode "a" adds to a file already there, so a restart on the same day keeps its earlier lines;
    // "e" closes the descriptor on exec.
    if (m_dataLoggingEnabled && !m_dataLog)
        m_dataLog = std::fopen(LogFileName(".dat").c_str(), "ae");
}

void ZRNClient::OpenZrnLog()
{
    ReadLogSettings(false, m_logDirectory, m_logPrefix);
    if (!m_zrnLog)
        m_zrnLog = std::fopen(LogFileName(".zrnlog").c_str(), "ae");
}

void ZRNClient::CloseLogs()
{
    if (m_dataLog)
        std::fclose(m_dataLog);
    if (m_zrnLog)
        std::fclose(m_zrnLog);
    // Nulling the pointers makes a second call harmless, as when the destructor follows a failed
    // opening.
    m_dataLog = m_zrnLog = nullptr;
}

std::string ZRNClient::ElapsedStamp()
{
    auto now = std::chrono::steady_clock::now();
    unsigned long ms = m_haveStamp
                           ? static_cast<unsigned long>(
                                 std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastStamp).count())
                           : 0;
    m_lastStamp = now;
    m_haveStamp = true;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%09lu", ms);
    return buf;
}

std::string ZRNClient::FormatGenericRecord() const
{
    // Both values are escaped here, and HandleEvent measures the escaped line, not the raw text,
    // against the buffer size.
    return "ZRN_Generic;source=" + EscapeForLog(m_netid) + ";name_value_pairs=" + EscapeForLog(m_eventText) +
           ";END";
}
