#pragma once
// An RPC interface as the server offers it: UUID and version, and one
// operation per operation number. An operation reads its [in] parameters
// from the request's stub data and writes its [out] parameters and result:
//
//   RpcInterface echo{{RpcUuid::fromString("..."), 1, 0}, "echo", {
//       [](NdrReader& in, NdrWriter& out, RpcCallContext&) {   // opnum 0
//           int32_t v = 0;
//           in.param([&] { v = in.i32(); });
//           out.param([&] { out.i32(v); });
//       },
//   }};
//
// An empty slot is an operation number the interface does not offer. An
// operation raises NdrError for stub data that does not decode (the caller
// gets a bad-stub-data fault) or RpcFault for a fault of its choice; any
// other exception becomes an unspecified fault. Operations of one interface
// may run on several threads at once.
#include <functional>
#include <stdexcept>
#include <vector>

#include "NdrReader.h"
#include "NdrWriter.h"
#include "QELString.h"
#include "RpcUuid.h"

struct RpcCallContext {
    QELString protseq;      // "ncacn_ip_tcp" or "ncalrpc"
    long peerUid = -1;      // the caller's uid over "ncalrpc", -1 over TCP
    uint32_t callId = 0;
    uint16_t opnum = 0;
    void* serverContext = nullptr;  // the context given to ServerBase::Create
    bool hasObject = false;  // the request named an object (its binding's object UUID)
    RpcUuid object;
};

using RpcOperation = std::function<void(NdrReader& in, NdrWriter& out, RpcCallContext& call)>;

struct RpcInterface {
    RpcSyntaxId id;
    QELString name;
    std::vector<RpcOperation> operations;  // index: operation number
};

class RpcFault : public std::runtime_error {
public:
    explicit RpcFault(uint32_t status) : std::runtime_error("rpc fault"), m_status(status) {}
    uint32_t status() const { return m_status; }

private:
    uint32_t m_status;
};
