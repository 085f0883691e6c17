/*
 * Runs a routine on its own std::thread and ends it through an eventfd. StartRoutine makes the
 * event on first use and starts the thread; Stop writes to the event and joins; the routine polls
 * the descriptor with WaitForStop or IsSignalled and returns by itself. Nothing here reads the
 * event, so a signal stays visible to every later wait.
 */
#include "CQELWorkerThread.h"

#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

#include "Bstr.h"
#include "ClassRegistry.h"

CQELWorkerThread::CQELWorkerThread(std::u16string owner, std::u16string name, DWORD)
    : m_owner(std::move(owner)), m_name(std::move(name))
{
}

CQELWorkerThread::~CQELWorkerThread()
{
    Stop(kInfinite);
    if (m_stopEvent >= 0)
        ::close(m_stopEvent);
}

HRESULT CQELWorkerThread::StartRoutine(Routine routine, uintptr_t value)
{
    // A thread stays joinable after its routine has returned, so a finished one also refuses a new
    // start until Stop has joined it.
    if (m_thread.joinable())
        return E_UNEXPECTED;
    if (m_stopEvent < 0) {
        m_stopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_stopEvent < 0)
            return HRESULT_FROM_WIN32(uint32_t(errno));
    }
    try {
        m_thread = std::thread([this, routine = std::move(routine), value] {
            // Linux refuses thread names longer than 15 bytes plus the terminator, so a longer
            // name must be cut to be set at all.
            std::string name = WideToAnsi(m_name).substr(0, 15);
            pthread_setname_np(pthread_self(), name.c_str());
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            m_exitCode = routine(value, m_stopEvent);
            CoUninitialize();
        });
    } catch (const std::system_error& e) {
        return HRESULT_FROM_WIN32(uint32_t(e.code().value()));
    }
    return S_OK;
}

HRESULT CQELWorkerThread::Stop(DWORD timeoutMs)
{
    if (timeoutMs != kInfinite)
        return E_INVALIDARG;
    if (m_stopEvent >= 0) {
        uint64_t one = 1;
        ssize_t n = ::write(m_stopEvent, &one, sizeof one);
        (void)n;  // the counter cannot overflow with one signal per stop
    }
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            return E_UNEXPECTED;  // a thread cannot wait for its own end
        m_thread.join();
    }
    return S_OK;
}

bool CQELWorkerThread::IsSignalled(int stopEvent) { return WaitForStop(stopEvent, 0); }

bool CQELWorkerThread::WaitForStop(int stopEvent, DWORD ms)
{
    pollfd p{stopEvent, POLLIN, 0};
    // Values that do not fit an int, kInfinite among them, become -1, which makes poll wait
    // without limit.
    int timeout = ms > 0x7FFFFFFFu ? -1 : int(ms);
    for (;;) {
        int n = poll(&p, 1, timeout);
        // An interrupting signal is no answer; poll starts again with the full timeout.
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 && (p.revents & POLLIN);
    }
}
