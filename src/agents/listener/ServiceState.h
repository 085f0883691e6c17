#pragma once
// The state of the listener service as its threads see it: set by the
// service module on start, pause, continue and stop; polled by the client
// threads, which also sleep and wait on it so that a stop ends every wait at
// once.
#include <condition_variable>
#include <mutex>

class ServiceState {
public:
    enum State { Stopped = 1, StartPending, StopPending, Running, ContinuePending, PausePending, Paused };

    ServiceState();
    ~ServiceState();
    ServiceState(const ServiceState&) = delete;
    ServiceState& operator=(const ServiceState&) = delete;

    State Get() const;
    void Set(State s);
    bool IsStopping() const;  // stop pending or stopped

    // Waits while paused; false when a stop came.
    bool WaitWhilePaused();
    // Sleeps up to ms milliseconds; false when a stop came first.
    bool SleepFor(unsigned long ms);
    // A descriptor that is readable while paused or stopping, so that a
    // client's wait for its host ends at once.
    int WakeFd() const { return m_wakeFd; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    State m_state = StartPending;
    int m_wakeFd = -1;
};
