#pragma once
// The request server and the multicaster of the storm benchmarks in a
// process of their own, as they are deployed: their heap, threads and
// allocator are not the console's. The process is forked over a store made
// beforehand, while the benchmark's process has no other thread yet, and
// does what it is asked over a pipe, one line a command, one line an answer:
//
//   notices RATE MS N      then N lines "OBJNUM CLASSNUM": alert states of
//                          those objects committed to the server's store at
//                          RATE a second for MS milliseconds by sixteen
//                          changers, each change published as any is;
//                          answers "made COUNT" at the end
//   driver RATE MS COUNT OBJECTS CHANGERS
//                          the change driver, in this process beside the
//                          server, logs in as the administrator and learns
//                          the model; answers "connected CHANGERS" or
//                          "failed WHY"
//   run                    the driver makes its changes; "made COUNT events
//                          EVENTS" at the end (EVENTS: the model's changes
//                          they made, as the journal counts them)
//   stop                   ends the storm that runs
//   close                  ends the storm that runs and the driver, whose
//                          sessions log out; answers "closed"
//
// At the end of its input (the benchmark's process closed it) it ends in
// order: the driver, the multicaster, the request server, the store; then
// the process ends with 0. On SIGTERM, SIGINT or SIGHUP, and with the
// benchmark's process, it ends at once. Either way it removes the
// benchmark's folder as it ends.
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "StoreTypes.h"

class BenchServers {
public:
    struct Options {
        std::string store;          // the store's file, made beforehand
        std::string localEndpoint;  // the request server's "ncalrpc" endpoint
        unsigned maxCalls = 20;     // the request server's calls at once
        std::string folder;         // removed when the process ends
    };

    BenchServers() = default;
    BenchServers(const BenchServers&) = delete;
    BenchServers& operator=(const BenchServers&) = delete;
    ~BenchServers() { End(); }

    // Forks the servers' process and waits until both servers serve; false,
    // and why, when the calling process already runs threads (a fork would
    // copy their locks held) or the servers did not start.
    bool Start(const Options& options, std::string& why);

    // Writes one command line (from any thread).
    void Send(const std::string& line);
    // Reads one answer line, without its end; empty when the process is gone.
    std::string Answer();
    std::string Ask(const std::string& line)
    {
        Send(line);
        return Answer();
    }
    // Commits alert states of `objects` (the notice storm above); the count made.
    uint64_t NoticeStorm(double rate, int64_t ms, const std::vector<StoreObjId>& objects);

    bool Started() const { return m_pid > 0; }

    // Closes its input and reaps it, killing it when it has not ended within
    // a few seconds; true when it ended by itself with 0. Nothing (true)
    // when it did not start.
    bool End();

    // "made COUNT" → COUNT; 0 for any other answer.
    static uint64_t Made(const std::string& answer);
    // "made COUNT events EVENTS" → EVENTS; 0 for any other answer.
    static uint64_t Events(const std::string& answer);

private:
    pid_t m_pid = -1;
    std::mutex m_sendMutex;
    FILE* m_ask = nullptr;     // its input
    FILE* m_answer = nullptr;  // its output
};
