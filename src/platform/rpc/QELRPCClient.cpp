/*
 * Holds one RPC binding to a server and sends calls through it, plus a few side lanes for calls
 * that run next to the main one. The constructor only stores values; initialize() builds the
 * binding and connects, and until then calls return InvalidBinding. CallAside makes a lane's
 * handle on first use from the main handle's binding and options. The mutex guards the array of
 * lanes, not the calls made on them.
 */
#include "QELRPCClient.h"

#include <climits>
#include <unistd.h>

#include "RpcStatus.h"

QELRPCClient::QELRPCClient(const RpcSyntaxId& iface, const char* clientId, const char* host,
                           const char* protocol, int showMsgBox, uint32_t waitTime, uint32_t maxRetries)
    : m_iface(iface),
      m_clientId(clientId),
      m_host(host),
      m_protocol(protocol && *protocol ? QELString(protocol) : QELString(RpcBindingString::kLocal)),
      m_showMsgBox(showMsgBox),
      m_waitTime(waitTime),
      m_maxRetries(maxRetries)
{
}

QELRPCClient::~QELRPCClient() = default;

QELString QELRPCClient::DefaultEndpoint(const QELString&) const
{
    return {};
}

bool QELRPCClient::AbandonCall(int) { return false; }

bool QELRPCClient::initialize()
{
    RpcBindingString b;
    b.protseq = m_protocol.toLower();
    b.networkAddress = b.protseq == RpcBindingString::kLocal ? QELString() : m_host;
    b.endpoint = m_endpoint.empty() ? DefaultEndpoint(b.protseq) : m_endpoint;
    b.objectUuid = m_objectUuid;
    RpcClientOptions o;
    // Limited because the option is an int: 4294967295 would otherwise turn negative.
    o.waitTimeMs = m_waitTime > INT_MAX ? INT_MAX : static_cast<int>(m_waitTime);
    o.maxRetries = 0;  // the calling thread tries once; see the class comment
    o.callTimeoutMs = m_callTimeoutMs;
    o.abandon = [this](int waitedMs) { return AbandonCall(waitedMs); };
    m_handle = std::make_unique<RpcBindingHandle>(b.compose(), m_iface, o);
    {
        // Drops lanes made for the former binding, so the next CallAside builds new ones. No lane
        // may be in a call at this time, since its handle is destroyed here.
        std::lock_guard lock(m_asideMutex);
        for (auto& aside : m_aside) aside.reset();
    }
    // After a failed connect the handle stays, so LastError can still report from it.
    return m_handle->valid() && m_handle->Connect() == RpcStatus::Ok;
}

uint32_t QELRPCClient::Call(uint16_t opnum, const NdrWriter& in, RpcReply& out)
{
    if (!m_handle) return RpcStatus::InvalidBinding;
    return m_handle->Call(opnum, in, out);
}

uint32_t QELRPCClient::CallAside(uint16_t opnum, const NdrWriter& in, RpcReply& out, unsigned lane)
{
    RpcBindingHandle* aside = nullptr;
    {
        std::lock_guard lock(m_asideMutex);
        if (!m_handle || lane >= kAsideLanes) return RpcStatus::InvalidBinding;
        std::unique_ptr<RpcBindingHandle>& made = m_aside[lane];
        if (!made) made = std::make_unique<RpcBindingHandle>(m_handle->Binding().compose(), m_iface, m_handle->Options());
        // The pointer is taken out so that the call runs without the lock and lanes do not wait
        // for each other.
        aside = made.get();
    }
    return aside->Call(opnum, in, out);
}

QELString QELRPCClient::LastAsideError(unsigned lane) const
{
    std::lock_guard lock(m_asideMutex);
    // A lane that is out of range or not yet used reports the main handle's error.
    return lane < kAsideLanes && m_aside[lane] ? m_aside[lane]->LastError() : LastError();
}

QELString QELRPCClient::GetNetworkAddress() const
{
    if (!m_host.empty()) return m_host;
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

QELString QELRPCClient::BindingString() const
{
    return m_handle ? m_handle->Binding().compose() : QELString();
}

QELString QELRPCClient::LastError() const
{
    return m_handle ? m_handle->LastError() : QELString("not initialized");
}
