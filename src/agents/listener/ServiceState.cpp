/*
 * Keeps the service state under one mutex and announces changes in two ways: a condition variable
 * for threads that sleep or wait for continue, and an eventfd for those blocked on a descriptor.
 */
#include "ServiceState.h"

#include <chrono>
#include <sys/eventfd.h>
#include <unistd.h>

ServiceState::ServiceState() : m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ServiceState::~ServiceState()
{
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

ServiceState::State ServiceState::Get() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_state;
}

void ServiceState::Set(State s)
{
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // Once stopping, only the final state may follow.
        if ((m_state == StopPending || m_state == Stopped) && s != Stopped)
            return;
        m_state = s;
    }
    // The wake descriptor is readable exactly while the clients must not
    // receive: paused or stopping.
    uint64_t n = 1;
    // One read sets the eventfd counter back to zero; when it is zero already, the non-blocking
    // read just fails, which is harmless.
    if (s == Running || s == ContinuePending) {
        if (read(m_wakeFd, &n, sizeof n) < 0) {
        }
    } else if (s == PausePending || s == Paused || s == StopPending || s == Stopped) {
        if (write(m_wakeFd, &n, sizeof n) < 0) {
        }
    }
    m_cv.notify_all();
}

bool ServiceState::IsStopping() const
{
    State s = Get();
    return s == StopPending || s == Stopped;
}

bool ServiceState::WaitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A stop also ends this wait, so the state is tested again below, still under the lock.
    m_cv.wait(lock, [this] { return m_state != Paused && m_state != PausePending; });
    return m_state != StopPending && m_state != Stopped;
}

bool ServiceState::SleepFor(unsigned long ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A pause or continue wakes the thread, but the predicate sends it back to sleep for the
    // remaining time.
    m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_state == StopPending || m_state == Stopped; });
    return m_state != StopPending && m_state != Stopped;
}
