#pragma once
// A worker thread with a stop event: Start runs a routine of an object on a
// new thread, handing it a value and the stop event (a descriptor that
// becomes readable once the thread is to stop, so that it can be waited on
// together with sockets); Stop signals the event and waits until the thread
// has ended. The thread is initialised for COM calls while it runs.
//
//   CQELWorkerThread worker(u"QELEnqueueVykMsg", u"enqueue", 0);
//   if (SUCCEEDED(worker.Start(this, &CMine::Run, slot))) ...
//   worker.Stop(CQELWorkerThread::kInfinite);
#include <functional>
#include <string>
#include <thread>

#include "AutomationTypes.h"

class CQELWorkerThread {
public:
    static constexpr DWORD kInfinite = 0xFFFFFFFF;
    using Routine = std::function<DWORD(uintptr_t value, int stopEvent)>;

    // owner: the component the thread works for; name: the thread's name
    // (shown by the system, at most 15 characters kept); flags: none yet, 0.
    CQELWorkerThread(std::u16string owner, std::u16string name, DWORD flags);
    // Stops the thread when it still runs (never from the thread itself).
    ~CQELWorkerThread();
    CQELWorkerThread(const CQELWorkerThread&) = delete;
    CQELWorkerThread& operator=(const CQELWorkerThread&) = delete;

    // Runs (object->*routine)(value, stopEvent) on a new thread. A failure
    // (no event, no thread, a thread already started) starts nothing.
    template <class T> HRESULT Start(T* object, DWORD (T::*routine)(uintptr_t, int), uintptr_t value)
    {
        return StartRoutine([object, routine](uintptr_t v, int stop) { return (object->*routine)(v, stop); }, value);
    }
    HRESULT StartRoutine(Routine routine, uintptr_t value);
    // Signals the stop event and waits for the end of the thread; only an
    // unlimited wait (kInfinite) is offered: E_INVALIDARG for any other;
    // E_UNEXPECTED when called from the thread itself.
    HRESULT Stop(DWORD timeoutMs);

    bool Started() const { return m_thread.joinable(); }
    // The routine's answer once the thread has ended.
    DWORD ExitCode() const { return m_exitCode; }
    const std::u16string& Owner() const { return m_owner; }

    // True when the stop event is signalled.
    static bool IsSignalled(int stopEvent);
    // Waits up to ms milliseconds for the stop event: true when it came.
    static bool WaitForStop(int stopEvent, DWORD ms);

private:
    std::u16string m_owner;
    std::u16string m_name;
    int m_stopEvent = -1;
    std::thread m_thread;
    DWORD m_exitCode = 0;
};
