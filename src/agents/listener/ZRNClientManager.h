#pragma once
// The client manager: reads the retry and buffer settings, starts one client
// thread per enabled event-enablement host and waits until all have ended.
#include <thread>
#include <vector>

#include "EECipherKeys.h"
#include "ZRNClient.h"

class ServiceState;

class ZRNClientManager {
public:
    static constexpr size_t kMaxClients = 1024;

    ZRNClientManager(ServiceState& state, const EECipherKeys& keys, FindQueueFn find);
    ~ZRNClientManager();

    // The manager thread's entry: Run, then the exit line.
    static int ThreadProc(ZRNClientManager* manager);
    // 0 after every client ended; 1 when starting the clients failed (after
    // the clients already started have ended).
    int Run();
    bool StartClients();
    size_t Clients() const { return m_threads.size(); }

private:
    void WaitForClients();

    ServiceState& m_state;
    EECipherKeys m_keys;
    FindQueueFn m_find;
    std::vector<std::thread> m_threads;
    unsigned long m_numMaxRetries = 0;
    unsigned long m_retryWait = 0;
    unsigned long m_receiveBuffer = 0;
};
