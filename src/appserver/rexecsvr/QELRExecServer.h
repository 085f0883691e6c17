#pragma once
// The remote-execution server: starts programs of one configured folder
// with an argument vector (posix_spawn, never a shell) and kills processes
// of its own user, for the peers it trusts:
// - over "ncalrpc" only peers of the server's own uid reach it at all;
// - over TCP (served only when a key is configured) every request must
//   carry a proof made with the shared key over a one-use challenge
//   (QELRExecAuth); others are refused.
// A started program runs in a session of its own with its standard streams
// on /dev/null, in the program folder; the server reaps it when it ends.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "QELRExecAuth.h"
#include "QELRExecClient.h"
#include "ServerBase.h"

class QELRExecServer {
public:
    struct Options {
        std::string localEndpoint = QELRExecClient::kDefaultEndpoint;  // "" : no ncalrpc
        std::string tcpEndpoint;                                     // "" : no TCP; "0" a free port
        std::string tcpHost = "127.0.0.1";
        std::string programFolder;                                   // "" : every start refused
        std::vector<uint8_t> key;                                    // needed for TCP
        unsigned maxCalls = 10;
    };

    explicit QELRExecServer(Options options);
    ~QELRExecServer();

    // False when an endpoint cannot be opened, or TCP is asked for without
    // a key.
    bool Start();
    void Stop();
    QELString BindingString(const char* protseq) const;

    // The operations, as the interface calls them (exposed for tests).
    int32_t Exec(const RpcCallContext& call, const std::vector<std::string>& words, uint32_t& err, std::string& message);
    int32_t Kill(const RpcCallContext& call, int32_t pid);
    // Called by Kill between the owner check and the signal, with the id
    // (tests let the process end there and its id be taken again).
    void SetCheckedHook(std::function<void(int32_t pid)> hook) { m_checked = std::move(hook); }

private:
    RpcInterface makeInterface();
    QELRExecAuth::Challenge issueChallenge();
    // True when the request may be served: a local peer, or a proof over a
    // challenge that this server issued and that was not used before.
    bool trusted(const RpcCallContext& call, uint8_t op, const QELRExecAuth::Challenge& challenge,
                 const std::vector<uint8_t>& request, const QELRExecAuth::Proof& proof);
    // The program's path inside the folder, "" (and err) when there is none:
    // names are resolved against the folder, never the working directory.
    std::string resolve(const std::string& word, uint32_t& err, std::string& message) const;

    Options m_options;
    std::string m_folder;  // the program folder, resolved
    ServerBase m_server;
    std::mutex m_mutex;
    std::map<QELRExecAuth::Challenge, std::chrono::steady_clock::time_point> m_challenges;
    std::function<void(int32_t)> m_checked;
};
