#pragma once
// The multicaster: serves the multicaster interface (Alive, GetBindingString,
// Login/Logout of consoles with their notification bindings, Publish,
// PublishSeveral) and relays every published notification call to each
// logged-in console.
//
// Each console has a relay of its own (a queue and a thread), so a slow or
// vanished console holds up no other. A call that fails is tried again a
// few times after a short pause; a console that still does not answer, or
// whose queue overflows, is dropped (logged out). The calls that queue up
// for a console while it takes one go to it together in one call, in their
// order, unless it does not know that call.
//
// Consoles log in over "ncalrpc" only (peers of this user), and only with a
// notification binding over "ncalrpc": the multicaster never calls out to
// another machine or another user's endpoint.
//
// Publishing: over "ncalrpc" any peer (of this user); over TCP only a caller
// whose requests name the multicaster's publishing object, a random UUID
// made at start. Its consoles learn the TCP binding with that object in
// front ("uuid@ncacn_ip_tcp:…") from GetBindingString over "ncalrpc" and
// hand it to the request server at login; nobody else can publish.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MulticasterClient.h"
#include "ServerBase.h"

class MulticasterServer {
public:
    struct Options {
        std::string localEndpoint = MulticasterClient::kDefaultEndpoint;  // "ncalrpc"
        std::string tcpEndpoint = "0";  // "0": a free port
        unsigned maxCalls = 20;
        unsigned attempts = 3;                                    // tries of one call to a console
        std::chrono::milliseconds retryPause{100};
        std::chrono::milliseconds consoleWait{1000};              // connection time-out to a console
        std::chrono::milliseconds callTimeout{5000};
        size_t maxQueued = 100000;                                // calls waiting for one console
    };

    explicit MulticasterServer(Options options);
    ~MulticasterServer();

    // Opens the endpoints and serves on the server's threads; false when an
    // endpoint cannot be opened.
    bool Start();
    void Stop();

    // The binding of a protocol sequence, as logged (no publishing object).
    QELString BindingString(const char* protseq) const;
    // The TCP binding with the publishing object in front.
    QELString PublishBinding() const;
    std::vector<std::string> Consoles() const;  // notification bindings logged in
    // Calls relayed to consoles so far.
    uint64_t Delivered() const { return m_delivered; }

private:
    struct Call {
        MulticasterClient::Target target;
        uint16_t opnum;
        std::vector<uint8_t> stub;
    };
    class Relay;

    RpcInterface makeInterface();
    tagQEL_RET login(const RpcCallContext& call, const char* user, const char* binding, error_status_t& status);
    tagQEL_RET logout(const char* user, const char* binding, error_status_t& status);
    void publish(std::vector<std::shared_ptr<const Call>> calls);
    bool mayPublish(const RpcCallContext& call) const;
    void reapDropped();

    Options m_options;
    ServerBase m_server;
    mutable std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<Relay>> m_relays;  // by notification binding
    std::atomic<uint64_t> m_delivered{0};
    const RpcUuid m_publisher;  // the publishing object; never logged
};
