/*
 * Turns each multicaster operation into NDR parameters, sends them with Call and decodes the
 * reply. Every operation but PublishSeveral goes through exchange, which reads the out parameters
 * and then lets finish take the status and result. A call that fails and a reply that does not
 * decode both come back as QEL_RET_FAILED.
 */
#include "MulticasterClient.h"

#include <cstring>

#include "NdrError.h"
#include "RpcStatus.h"

namespace {
// Reads the status and the result that end every reply.
tagQEL_RET finish(NdrReader& r, error_status_t* status) {
    // Both values are read into locals first: a reply cut short throws before the caller's status
    // is touched, so it keeps the 0 set before the call. A status of 0 therefore means success
    // only together with a good result.
    error_status_t st = 0;
    uint16_t ret = 0;
    r.param([&] { st = r.u32(); });
    r.param([&] { ret = r.u16(); });
    if (status) *status = st;
    return static_cast<tagQEL_RET>(ret);
}

// Each string is a parameter of its own, so its characters come right after its referent id and
// not behind the next pointer.
void text(NdrWriter& w, const char* s) { w.param([&] { w.uniqueString(s); }); }
}  // namespace

const RpcSyntaxId& MulticasterClient::Interface() {
    static const RpcSyntaxId id{RpcUuid::fromString("5e1a7c21-4b1d-4f0e-9c3a-7d2f10a3b6c1"), 1, 0};
    return id;
}

MulticasterClient::MulticasterClient(const char* clientId, const char* host, const char* protocol,
                                     const char* endpoint, uint32_t waitTime, uint32_t maxRetries)
    : QELRPCClient(Interface(), clientId, host, protocol, 0, waitTime, maxRetries) {
    // Empty counts as null here, because fromBinding passes an empty text when the binding names
    // no endpoint.
    if (endpoint && *endpoint) SetEndpoint(endpoint);
}

MulticasterClient::~MulticasterClient() = default;

std::unique_ptr<MulticasterClient> MulticasterClient::fromBinding(const char* clientId, const char* binding,
                                                                  uint32_t waitTime, uint32_t maxRetries) {
    auto b = RpcBindingString::parse(binding ? binding : "");
    if (!b) return nullptr;
    auto client = std::make_unique<MulticasterClient>(
        clientId, b->networkAddress.empty() ? nullptr : b->networkAddress.c_str(), b->protseq.c_str(),
        b->endpoint.c_str(), waitTime, maxRetries);
    client->SetObjectUuid(b->objectUuid);
    return client;
}

QELString MulticasterClient::DefaultEndpoint(const QELString& protseq) const {
    if (protseq == "ncacn_ip_tcp") return "7731";
    return kDefaultEndpoint;
}

void MulticasterClient::Free(void* p) { QELXmit::freeBytes(p); }

// Makes the call; `read` takes the out parameters before the status and
// the result.
template <class Read>
tagQEL_RET MulticasterClient::exchange(Op op, const NdrWriter& in, error_status_t* status, Read&& read) {
    if (status) *status = 0;
    RpcReply reply;
    if (Call(op, in, reply) != RpcStatus::Ok) return QEL_RET_FAILED;
    try {
        NdrReader r = reply.reader();
        // `read` must consume exactly the out parameters, in wire order, since finish carries on
        // from where it stops.
        read(r);
        return finish(r, status);
    } catch (const NdrError&) {
        return QEL_RET_FAILED;
    }
}

tagQEL_RET MulticasterClient::Alive(error_status_t* status) {
    return exchange(OpAlive, NdrWriter(), status, [](NdrReader&) {});
}

tagQEL_RET MulticasterClient::GetBindingString(const char* protseq, char** binding, error_status_t* status) {
    if (binding) *binding = nullptr;
    NdrWriter in;
    text(in, protseq);
    std::string s;
    bool present = false;
    tagQEL_RET ret = exchange(OpGetBindingString, in, status, [&](NdrReader& r) {
        r.param([&] { present = r.uniqueString(s); });
    });
    // The binding depends on what was read, not on `ret`: it can be set beside a failing result,
    // so callers release it whenever it is not null.
    if (present && binding) *binding = QELXmit::newText(s.data(), s.size());
    return ret;
}

tagQEL_RET MulticasterClient::Login(const char* user, const char* password, const char* notifyBinding,
                                    error_status_t* status) {
    NdrWriter in;
    for (const char* s : {user, password, notifyBinding}) text(in, s);
    return exchange(OpLogin, in, status, [](NdrReader&) {});
}

tagQEL_RET MulticasterClient::Logout(const char* user, const char* notifyBinding, error_status_t* status) {
    NdrWriter in;
    for (const char* s : {user, notifyBinding}) text(in, s);
    return exchange(OpLogout, in, status, [](NdrReader&) {});
}

tagQEL_RET MulticasterClient::Publish(Target target, uint16_t opnum, const uint8_t* stub, size_t size,
                                      error_status_t* status) {
    NdrWriter in(size + 16);
    in.param([&] {
        in.u16(static_cast<uint16_t>(target));
        in.u16(opnum);
        // The size goes out twice, as the array's conformance and as its count. With the two
        // 16-bit fields that makes 12 bytes before the stub, within the 16 added above.
        in.u32(static_cast<uint32_t>(size));
        in.u32(static_cast<uint32_t>(size));
        in.bytes(stub, size);
    });
    return exchange(OpPublish, in, status, [](NdrReader&) {});
}

tagQEL_RET MulticasterClient::PublishSeveral(std::span<const QELNotifyInterfaces::CallRef> calls,
                                             error_status_t* status, bool* known) {
    if (status) *status = 0;
    if (known) *known = true;
    // Room for the whole request: stubs of 10 and 20 bytes give 8 + 26 + 36 = 70.
    size_t bytes = 8;
    for (const auto& c : calls) bytes += c.stub.size() + 16;
    NdrWriter in(bytes);
    in.param([&] { QELNotifyInterfaces::writeSeveralCalls(in, calls); });
    RpcReply reply;
    // Called directly and not through exchange, which would hide the RPC status that tells an
    // unknown operation from other failures. Only OpRangeError clears `known`; an unreachable
    // multicaster leaves it true.
    const uint32_t st = Call(OpPublishSeveral, in, reply);
    if (known) *known = st != RpcStatus::OpRangeError;
    if (st != RpcStatus::Ok) return QEL_RET_FAILED;
    try {
        NdrReader r = reply.reader();
        return finish(r, status);
    } catch (const NdrError&) {
        return QEL_RET_FAILED;
    }
}
