/*
 * Keeps one event-enablement host connected and feeds its records to the enqueuer until told to
 * stop. Run reads the settings and then acts as a small state machine: ConnectionCycle and
 * ReceiveLoop return the next step instead of calling each other, so repeated reconnects do not
 * deepen the stack. The resume point passes from one client to the next through the registry,
 * which is why the old client has to be dropped before a new cycle reads it.
 */
#include "CQELEnablerWorker.h"

#include <climits>
#include <unistd.h>

#include "CQELEnqueueVykMsg.h"
#include "CQELWorkerThread.h"
#include "EEClient.h"
#include "EEMessage.h"
#include "QELRegKey.h"
#include "TraceLog.h"

namespace {
std::string ComputerName()
{
    // The array is zeroed and its last byte is withheld from gethostname, so even a cut-off name
    // is terminated.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}
}

// host is moved into m_host, so the later initializers read m_host; this relies on m_host being
// declared before m_hostName and m_keyPath. The names are held by reference and must outlive the
// worker.
CQELEnablerWorker::CQELEnablerWorker(CQELEnqueueVykMsg& owner, std::string host, const EnqueuerNameArrays& names,
                                     int stopEvent)
    : m_owner(owner),
      m_host(std::move(host)),
      m_hostName(ComBSTR::FromAnsi(m_host)),
      m_computerName(ComBSTR::FromAnsi(ComputerName())),
      m_keyPath(owner.RegistryKeyText() + "\\EventEnablers\\" + m_host),
      m_names(names),
      m_stopEvent(stopEvent)
{
}

// Defined here because the header only forward-declares EEClient, and the unique_ptr needs the
// complete type to delete it.
CQELEnablerWorker::~CQELEnablerWorker() = default;

bool CQELEnablerWorker::Stopping() const { return CQELWorkerThread::IsSignalled(m_stopEvent); }

void CQELEnablerWorker::Write(const char* name, unsigned long value)
{
    QELRegKey key(HKEY_LOCAL_MACHINE, m_keyPath);
    if (key.isValid())
        key.SetValue(name, value);
}

void CQELEnablerWorker::DropClient()
{
    if (!m_client)
        return;
    Write("EventCacheTime", m_client->GetLastEventTime());
    m_client.reset();
}

DWORD CQELEnablerWorker::Run()
{
    {
        QELRegKey key(HKEY_LOCAL_MACHINE, m_keyPath);
        if (!key.isValid())
            return DWORD(m_owner.Report(
                QELString::format("Could not open registry subkey [%s]=0x%8.8lX", m_keyPath.c_str(), 2ul)));
        key.GetValue("RetryTime", m_retryTime);
        key.GetValue("MaxWaitTime", m_maxWaitTime);
        key.GetValue("Port", m_port);
        key.GetValue("Connected", m_connected);
        unsigned long recordId = 0;
        key.GetValue("RecordIDforDB", recordId);
        m_recordCounter = uint32_t(recordId);
        key.GetValue("Enabled", m_enabled);
    }
    TraceLogf("host %s connection flag is %d enabled flag is %d, retry time is %d,  and port flag is %d and max wait "
              "time is %d ",
              m_host.c_str(), int(m_connected), int(m_enabled), int(m_retryTime), int(m_port), int(m_maxWaitTime));

    Next next = ConnectionCycle();
    for (;;) {
        switch (next) {
        case Next::Receive: next = ReceiveLoop(); break;
        case Next::NewCycle: next = ConnectionCycle(); break;
        case Next::End: return End();
        // A failed cycle bypasses End, whose writes need the very key that could not be opened.
        case Next::Fail: return m_failure;
        }
    }
}

CQELEnablerWorker::Next CQELEnablerWorker::ConnectionCycle()
{
    TraceLog("yes we are going to connect to hostname ... ");
    TraceLog(m_host.c_str());
    m_pause = 0;
    uint32_t resumePoint = 0;
    {
        QELRegKey key(HKEY_LOCAL_MACHINE, m_keyPath);
        if (!key.isValid()) {
            m_failure = DWORD(m_owner.Report(
                QELString::format("Could not open registry subkey [%s]=0x%8.8lX", m_keyPath.c_str(), 2ul)));
            return Next::Fail;
        }
        // "Enabled" is read anew in every cycle, so clearing it takes effect at the next
        // reconnect, not during a running receive loop.
        unsigned long enabled = 0;
        key.GetValue("Enabled", enabled);
        if (enabled == 0) {
            key.SetValue("Connected", 0ul);
            return Next::End;
        }
        key.SetValue("Connected", 1ul);
    }
    // This writes the old client's last event time to "EventCacheTime" before the block below
    // reads it back as the resume point. In the first cycle there is no client, and the value
    // already stored is used.
    DropClient();
    {
        QELRegKey key(HKEY_LOCAL_MACHINE, m_keyPath);
        unsigned long cached = 0;
        if (key.isValid())
            key.GetValue("EventCacheTime", cached);
        resumePoint = uint32_t(cached);
    }
    for (;;) {
        if (Stopping()) {
            TraceLog("received shutdown notice 1");
            return Next::End;
        }
        m_client = std::make_unique<EEClient>(resumePoint, m_owner.CipherKeys());
        m_client->SetWakeFd(m_stopEvent);
        // A port the connection cannot use is an attempt that fails.
        bool connected = m_port <= 65535 && m_client->Connect(m_host, uint16_t(m_port), EEMessage::kEnqueuerKind);
        // With a retry time of 32 and a maximum of 600 the pauses run 32, 64 and so on to 576,
        // then 608, where they stay: the last step may pass the maximum.
        m_pause = NextPause(m_pause, m_retryTime, m_maxWaitTime);
        if (Stopping()) {
            TraceLog("received shutdown notice 1");
            return Next::End;
        }
        if (connected) {
            Write("Connected", 2);
            return Next::Receive;
        }
        // Seconds are capped at 4294967 before the multiplication, so the result, at most
        // 4294967000 milliseconds, fits a DWORD.
        CQELWorkerThread::WaitForStop(m_stopEvent, DWORD(std::min<unsigned long>(m_pause, 0xFFFFFFFFul / 1000) * 1000));
    }
}

CQELEnablerWorker::Next CQELEnablerWorker::ReceiveLoop()
{
    for (;;) {
        if (Stopping()) {
            TraceLog("received shutdown notice 2");
            return Next::End;
        }
        int rc = m_client->Receive();
        if (rc > 0) {
            TraceLog("socket receive rc >0");
            // The counter goes in by reference, so increments made during dispatch land in
            // m_recordCounter, which End saves.
            CQELEnqueueVykMsg::RecordContext context{m_host.c_str(), m_hostName, m_computerName, m_names,
                                                     m_recordCounter};
            m_owner.DispatchRecord(*m_client->CurrentRecord(), context);
        } else if (rc == 0) {
            TraceLog("socket receive rc ==0");
        } else {
            // A stop can also be what ended Receive, so it is checked before a new cycle is
            // chosen.
            if (Stopping()) {
                TraceLog("received shutdown notice 4");
                return Next::End;
            }
            return Next::NewCycle;
        }
    }
}

DWORD CQELEnablerWorker::End()
{
    Write("Connected", 5);
    DropClient();
    Write("RecordIDforDB", m_recordCounter);
    TraceLog("exiting thread");
    return 0;
}
