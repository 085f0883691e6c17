#pragma once
// Shared fixture pieces of the run time's tests: a private directory for
// "ncalrpc" endpoints, and a raw connection that speaks PDUs byte by byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RpcBindingString.h"
#include "RpcLocalEndpoint.h"
#include "RpcPdu.h"
#include "RpcSocket.h"

namespace rpctest {

// Points $XDG_RUNTIME_DIR at a fresh directory for the life of the object.
class RuntimeDir {
public:
    RuntimeDir()
    {
        char tmpl[] = "/tmp/veltrix-rpc-test-XXXXXX";
        m_dir = mkdtemp(tmpl);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old) m_old = old;
        m_hadOld = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    ~RuntimeDir()
    {
        if (m_hadOld)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& path() const { return m_dir; }

private:
    std::string m_dir;
    std::string m_old;
    bool m_hadOld = false;
};

// Opens a plain socket to the endpoint of a binding string.
inline RpcSocket rawConnect(const QELString& binding)
{
    auto b = RpcBindingString::parse(binding);
    if (!b) return {};
    if (b->protseq == RpcBindingString::kLocal)
        return RpcSocket::connectUnix(RpcLocalEndpoint::socketPath(b->endpoint), nullptr);
    return RpcSocket::connectTcp(b->networkAddress, static_cast<uint16_t>(std::stoi(b->endpoint)), 2000, nullptr);
}

// Binds `iface` as context 0 on a raw socket; true when accepted.
inline bool rawBind(RpcSocket& s, const RpcSyntaxId& iface, uint16_t maxFrag = 4280)
{
    RpcPdu::BindBody bind;
    bind.maxXmitFrag = maxFrag;
    bind.maxRecvFrag = maxFrag;
    bind.contexts.push_back({0, iface, {NdrTransferSyntax()}});
    std::vector<uint8_t> out, in;
    RpcPdu::encodeBind(out, RpcPdu::Bind, 1, bind);
    if (!s.writeAll(out) || s.readPdu(in, 65535, 2000) != RpcSocket::ReadResult::Pdu) return false;
    RpcPdu::Header h = RpcPdu::parseHeader(in.data(), in.size());
    if (h.type != RpcPdu::BindAck) return false;
    auto ack = RpcPdu::parseBindAck(in.data(), h);
    return ack.results.size() == 1 && ack.results[0].result == RpcPdu::Acceptance;
}

}  // namespace rpctest
