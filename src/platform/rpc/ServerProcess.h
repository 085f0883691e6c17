#pragma once
// The life of a server program around its RPC server: the stop signals
// (SIGTERM, SIGINT) are blocked in every thread from the start — the
// server's threads inherit the mask — and waited for by the main thread;
// SIGPIPE is ignored, so a peer that goes away cannot end the server. Once
// the server serves, the program tells the process that started it by a
// readiness line on an inherited descriptor.
//
//   ServerProcess process;             // first thing in main
//   ... start the server ...
//   ServerProcess::SignalReady(readyFd, bindings);
//   process.WaitForStop();
//   server.Stop();
#include <signal.h>

#include <string>

class ServerProcess {
public:
    ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Writes "ready", a line end and the text after it (the bindings, one
    // per line) to the descriptor and closes it; nothing for a negative one.
    static void SignalReady(long fd, const std::string& text = std::string());
    // Waits for SIGTERM or SIGINT; the signal that came.
    int WaitForStop();

private:
    sigset_t m_stopSignals;
};
