/*
 * Asks a remote-execution server to start or kill a process. Each request first goes through
 * Prove, which fetches a challenge when there is a key and writes the proof as the first
 * parameter; the operation's own parameters follow, and Exchange sends them and turns a failed
 * status into an exception. initialize() of the base class must come first, and it takes the
 * endpoint from DefaultEndpoint when none was given.
 */
#include "QELRExecClient.h"

#include <unistd.h>

#include "NdrError.h"
#include "QELException.h"
#include "QELRExecAuth.h"
#include "QELRegKey.h"
#include "RpcBindingString.h"
#include "RpcStatus.h"

namespace {
QELString setting(const char* name)
{
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        QELRegKey key(root, QELRExecAuth::kSettingsKey);
        QELString text;
        // An empty text does not end the search. A value stored as a number is returned as decimal
        // text, so the port may be kept in either form.
        if (key.isValid() && key.GetValue(name, text) && !text.empty()) return text;
        unsigned long number = 0;
        if (key.isValid() && key.GetValue(name, number)) return std::to_string(number);
    }
    return {};
}

bool thisMachine(const char* host)
{
    if (!host || !*host) return true;
    QELString h = QELString(host).toLower();
    if (h == "localhost" || h == "127.0.0.1" || h == "::1") return true;
    // One byte is held back and the buffer starts as zeros, so a cut-off name is still terminated.
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    // Whole names are compared: a short name does not match the same name with its domain, and
    // such a host is reached over TCP.
    return h == QELString(name).toLower();
}
}  // namespace

const RpcSyntaxId& QELRExecClient::Interface()
{
    static const RpcSyntaxId id{RpcUuid::fromString("3b8f6d2e-91c4-4a57-b0e3-5c7a1f9d2e64"), 1, 0};
    return id;
}

const char* QELRExecClient::ChooseProtocol(const char* host, const char* protocol)
{
    if (protocol && *protocol) return protocol;
    return thisMachine(host) ? RpcBindingString::kLocal : RpcBindingString::kTcp;
}

QELRExecClient::QELRExecClient(const char* clientId, const char* host, const char* protocol, const char* endpoint)
    : QELRPCClient(Interface(), clientId, host, ChooseProtocol(host, protocol), 0, 3000, 0)
{
    if (endpoint && *endpoint) SetEndpoint(endpoint);
}

QELRExecClient::~QELRExecClient() = default;

QELString QELRExecClient::DefaultEndpoint(const QELString& protseq) const
{
    if (protseq == RpcBindingString::kTcp) {
        QELString port = setting("Port");
        return port.empty() ? QELString(kDefaultPort) : port;
    }
    QELString name = setting("Endpoint");
    return name.empty() ? QELString(kDefaultEndpoint) : name;
}

void QELRExecClient::Exchange(Op op, const NdrWriter& in, RpcReply& reply)
{
    uint32_t status = Call(op, in, reply);
    if (status != RpcStatus::Ok)
        throw QELException::format(__FILE__, __LINE__, "QELRExecClient", "Call", "remote-execution call failed: 0x%08x",
                                   status);
}

void QELRExecClient::Prove(uint8_t op, const std::vector<uint8_t>& request, NdrWriter& in)
{
    // The settings are consulted at most once per client, and not at all when SetKey has already
    // supplied a key.
    if (!m_keyLoaded && m_key.empty()) {
        m_keyLoaded = true;
        QELString file = setting("KeyFile");
        std::string error;
        if (!file.empty() && !QELRExecAuth::LoadKey(file, m_key, error))
            throw QELException(__FILE__, __LINE__, "QELRExecClient", "Prove", error);
    }
    QELRExecAuth::Challenge challenge{};
    QELRExecAuth::Proof proof{};
    if (!m_key.empty()) {
        RpcReply reply;
        // The challenge request itself carries no proof and no parameters.
        Exchange(OpChallenge, NdrWriter(), reply);
        try {
            NdrReader r = reply.reader();
            r.param([&] { r.bytes(challenge.data(), challenge.size()); });
        } catch (const NdrError&) {
            QEL_THROW("QELRExecClient", "Prove", "malformed challenge");
        }
        proof = QELRExecAuth::Prove(m_key, op, challenge, request);
    }
    // Written with or without a key, so the request layout stays the same: 64 bytes, all zero when
    // there is no key.
    in.param([&] {
        in.bytes(challenge.data(), challenge.size());
        in.bytes(proof.data(), proof.size());
    });
}

int32_t QELRExecClient::ExecSvc(char* const* argv, uint32_t* errnoOut, QELString* message)
{
    std::vector<std::string> words;
    // A null argv gives no words, just as an argv whose first entry is null.
    for (char* const* a = argv; a && *a; ++a) words.emplace_back(*a);
    NdrWriter in;
    // The proof covers the same words, in the same order, as the parameters written below; the two
    // must be changed together.
    Prove(OpExecSvc, QELRExecAuth::StartRequest(words), in);
    in.param([&] { in.u32(static_cast<uint32_t>(words.size())); });
    for (const auto& w : words) in.param([&] { in.uniqueString(w.c_str()); });
    RpcReply reply;
    Exchange(OpExecSvc, in, reply);
    int32_t result = 0;
    uint32_t err = 0;
    std::string text;
    try {
        NdrReader r = reply.reader();
        r.param([&] { result = r.i32(); });
        r.param([&] { err = r.u32(); });
        r.param([&] { r.uniqueString(text); });
    } catch (const NdrError&) {
        QEL_THROW("QELRExecClient", "ExecSvc", "malformed answer");
    }
    // The outputs are set only after the whole answer has been read, so a malformed one leaves the
    // caller's variables alone.
    if (errnoOut) *errnoOut = err;
    if (message) *message = text;
    return result;
}

int32_t QELRExecClient::KillSvc(int32_t pid)
{
    NdrWriter in;
    Prove(OpKillSvc, QELRExecAuth::KillRequest(pid), in);
    in.param([&] { in.i32(pid); });
    RpcReply reply;
    Exchange(OpKillSvc, in, reply);
    int32_t result = 0;
    try {
        NdrReader r = reply.reader();
        r.param([&] { result = r.i32(); });
    } catch (const NdrError&) {
        QEL_THROW("QELRExecClient", "KillSvc", "malformed answer");
    }
    return result;
}
