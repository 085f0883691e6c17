#pragma once
// The work of one enabler worker thread: it connects to its
// event-enablement host as client kind 255, retries with pauses that grow by
// "RetryTime" seconds while they are below "MaxWaitTime", receives the
// host's records and hands each to the enqueuer's record dispatch. Its
// visible state and resume point live in the enabler's key
// <enqueuer key>\EventEnablers\<host>: "Connected" (0 disabled, 1 connection
// cycle begun, 2 connected, 5 ended), "EventCacheTime" (the point from which
// the host resends) and "RecordIDforDB" (the slot-list counter).
//
// It ends when its stop event is signalled or when "Enabled" is found 0 at
// the start of a connection cycle. Every wait (connecting, receiving, the
// pause between attempts) ends as soon as the stop event is signalled.
#include <cstdint>
#include <memory>
#include <string>

#include "AutomationTypes.h"
#include "ComBSTR.h"

class CQELEnqueueVykMsg;
class EEClient;
class EnqueuerNameArrays;

class CQELEnablerWorker {
public:
    CQELEnablerWorker(CQELEnqueueVykMsg& owner, std::string host, const EnqueuerNameArrays& names, int stopEvent);
    ~CQELEnablerWorker();
    CQELEnablerWorker(const CQELEnablerWorker&) = delete;
    CQELEnablerWorker& operator=(const CQELEnablerWorker&) = delete;

    // 0 when the worker ends normally; DISP_E_EXCEPTION (with error
    // information) when the enabler key cannot be opened.
    DWORD Run();

    // The pause after a failed attempt: it grows by `retry` seconds only
    // while it is below `max`.
    static unsigned long NextPause(unsigned long pause, unsigned long retry, unsigned long max)
    {
        return pause < max ? pause + retry : pause;
    }

private:
    enum class Next { Receive, NewCycle, End, Fail };
    Next ConnectionCycle();
    Next ReceiveLoop();
    DWORD End();
    bool Stopping() const;
    // Writes a number into the enabler key; skipped when the key cannot be opened.
    void Write(const char* name, unsigned long value);
    // Saves the client's resume point and lets the client go.
    void DropClient();

    CQELEnqueueVykMsg& m_owner;
    std::string m_host;
    ComBSTR m_hostName;
    ComBSTR m_computerName;
    std::string m_keyPath;
    const EnqueuerNameArrays& m_names;
    int m_stopEvent;
    unsigned long m_enabled = 0;
    unsigned long m_port = 0;
    unsigned long m_retryTime = 32;
    unsigned long m_maxWaitTime = 600;
    unsigned long m_connected = 0;
    uint32_t m_recordCounter = 0;
    unsigned long m_pause = 0;
    std::unique_ptr<EEClient> m_client;
    DWORD m_failure = 0;
};
