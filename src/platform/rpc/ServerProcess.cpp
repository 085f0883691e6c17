/*
 * Blocks the stop signals at construction so that WaitForStop can collect them with sigwait, even
 * one that arrived before the wait began.
 */
#include "ServerProcess.h"

#include <pthread.h>
#include <unistd.h>

ServerProcess::ServerProcess()
{
    sigemptyset(&m_stopSignals);
    sigaddset(&m_stopSignals, SIGTERM);
    sigaddset(&m_stopSignals, SIGINT);
    // Threads created earlier keep their own mask.
    pthread_sigmask(SIG_BLOCK, &m_stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

void ServerProcess::SignalReady(long fd, const std::string& text)
{
    if (fd < 0)
        return;
    const std::string line = "ready\n" + text;
    ssize_t n = write(static_cast<int>(fd), line.data(), line.size());
    (void)n;
    close(static_cast<int>(fd));
}

int ServerProcess::WaitForStop()
{
    int sig = 0;
    sigwait(&m_stopSignals, &sig);
    return sig;
}
