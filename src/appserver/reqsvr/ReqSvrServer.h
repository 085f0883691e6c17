#pragma once
// The request server as a whole: the store, the calls, the RPC endpoints,
// the publisher that hands every committed change to the multicasters of the
// logged-in consoles, the prober that ends the sessions of consoles that
// no longer answer, and the scheduler that runs scheduled tasks at their
// times, each as its owner.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MulticasterClient.h"
#include "NotificationCalls.h"
#include "RowTableMethods.h"
#include "ReqSvrService.h"
#include "ReqSvrStore.h"
#include "ServerBase.h"

class ReqSvrServer {
public:
    struct Options {
        std::string tcpEndpoint;    // empty: no TCP; "0": a free port
        std::string localEndpoint;  // empty: no "ncalrpc"
        unsigned maxCalls = 20;
        // How often the consoles' notification endpoints are probed; 0: never.
        std::chrono::milliseconds probeInterval{30000};
        unsigned probeAttempts = 2;
        // How often the scheduler looks for tasks whose time has come; 0:
        // never (servers made in tests change nothing by themselves).
        std::chrono::milliseconds taskInterval{0};
        // Results of more rows are offered by a notice first; 0: never.
        uint32_t largeResultThreshold = 0;
        // The handles of those notices (tests look at them); null: the server's own.
        std::shared_ptr<LargeResultHandles> largeResultHandles;
    };

    ReqSvrServer(ReqSvrStore& store, Options options);
    ~ReqSvrServer();

    bool Start();
    void Stop();

    QELString BindingString(const char* protseq) const;
    ReqSvrService& service() { return m_service; }
    // Changes handed to multicasters so far (each counted once per multicaster).
    uint64_t Published() const { return m_published; }
    // Runs one probe of every session now (tests).
    void ProbeSessions();

private:
    void publishLoop();
    bool publishTo(const std::string& binding, MulticasterClient& client, const std::vector<NotificationCall>& calls);
    void probeLoop();
    void scheduleLoop();

    ReqSvrStore& m_store;
    Options m_options;
    ReqSvrService m_service;
    ServerBase m_server;

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<JournalEntry> m_pending;
    bool m_stop = false;
    std::thread m_publisher;
    std::thread m_prober;
    std::thread m_scheduler;
    std::map<std::string, std::unique_ptr<MulticasterClient>> m_multicasters;  // publisher thread only
    std::set<std::string> m_oneByOne;  // multicasters that take one call at a time; publisher thread only
    std::atomic<uint64_t> m_published{0};
};
