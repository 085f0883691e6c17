#pragma once
// Client of the remote-execution server of a host: starts a program there
// with an argument vector, or kills a process.
//
//   QELRExecClient rexec("rzap", "host7", nullptr, nullptr);
//   if (!rexec.initialize()) ...                      // server not reached
//   uint32_t err = 0; QELString msg;
//   if (rexec.ExecSvc(argv, &err, &msg) < 0) ...       // argv ends with null
//   rexec.KillSvc(4711);
//
// A null protocol means "ncalrpc" for this machine (the host "localhost",
// "127.0.0.1" or this machine's name) and "ncacn_ip_tcp" for any other; a
// null endpoint the setting "Endpoint" (ncalrpc, default "veltrix-rexec")
// or "Port" (TCP, default 7732) under QELRExecAuth::kSettingsKey. Over TCP
// each request carries a proof made with the key of the setting "KeyFile"
// (see QELRExecAuth); over ncalrpc the server knows its peer's uid.
// A call that fails raises QELException.
//
// The interface (ours): UUID 3b8f6d2e-91c4-4a57-b0e3-5c7a1f9d2e64, version
// 1.0, operations numbered as Op.
#include <cstdint>
#include <vector>

#include "QELRPCClient.h"
#include "QELString.h"

class QELRExecClient : public QELRPCClient {
public:
    enum Op : uint16_t { OpChallenge, OpExecSvc, OpKillSvc, OpCount };
    static const RpcSyntaxId& Interface();
    static constexpr const char* kDefaultEndpoint = "veltrix-rexec";
    static constexpr const char* kDefaultPort = "7732";

    QELRExecClient(const char* clientId, const char* host, const char* protocol, const char* endpoint);
    ~QELRExecClient() override;

    // Starts the program of argv[0] with the words up to the null entry;
    // below zero when it was not started (errno and the message say why),
    // else the process id.
    int32_t ExecSvc(char* const* argv, uint32_t* errnoOut, QELString* message);
    // Kills the process; 0 when it was killed, below zero otherwise.
    int32_t KillSvc(int32_t pid);

    // The key proofs are made with (instead of the one of the settings).
    void SetKey(std::vector<uint8_t> key) { m_key = std::move(key); }

protected:
    QELString DefaultEndpoint(const QELString& protseq) const override;

private:
    static const char* ChooseProtocol(const char* host, const char* protocol);
    // A challenge and the proof for a request (both zero without a key).
    void Prove(uint8_t op, const std::vector<uint8_t>& request, NdrWriter& in);
    void Exchange(Op op, const NdrWriter& in, RpcReply& reply);

    std::vector<uint8_t> m_key;
    bool m_keyLoaded = false;
};
