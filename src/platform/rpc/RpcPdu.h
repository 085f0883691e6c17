#pragma once
// The PDUs of the connection-oriented DCE RPC protocol, version 5.0: encoding
// (little-endian, ASCII, IEEE) and parsing (either integer order). Parsing
// checks every length against the fragment and raises RpcProtocolError.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/uio.h>
#include <vector>

#include "RpcUuid.h"

class RpcProtocolError : public std::runtime_error {
public:
    explicit RpcProtocolError(const std::string& what) : std::runtime_error(what) {}
};

namespace RpcPdu {

enum Type : uint8_t {
    Request = 0,
    Response = 2,
    Fault = 3,
    Bind = 11,
    BindAck = 12,
    BindNak = 13,
    AlterContext = 14,
    AlterContextResp = 15,
    Shutdown = 17,
    CoCancel = 18,
    Orphaned = 19,
};

enum Flags : uint8_t {
    FirstFrag = 0x01,
    LastFrag = 0x02,
    PendingCancel = 0x04,
    ConcMpx = 0x10,
    DidNotExecute = 0x20,
    Maybe = 0x40,
    ObjectUuid = 0x80,
};

constexpr size_t kHeaderSize = 16;
constexpr size_t kRequestHeaderSize = 24;   // common header + alloc hint, context, opnum
constexpr size_t kResponseHeaderSize = 24;  // common header + alloc hint, context, cancel count
constexpr uint16_t kMinFragment = 1432;     // every peer must accept fragments this large

// Presentation-context results of a bind acknowledgement.
enum ContextResult : uint16_t { Acceptance = 0, UserRejection = 1, ProviderRejection = 2 };
enum ContextReason : uint16_t {
    ReasonNotSpecified = 0,
    AbstractSyntaxNotSupported = 1,
    TransferSyntaxesNotSupported = 2,
    LocalLimitExceeded = 3,
};
// Reasons of a bind refusal.
enum RejectReason : uint16_t {
    RejectNotSpecified = 0,
    RejectTemporaryCongestion = 1,
    RejectLocalLimitExceeded = 2,
    RejectProtocolVersionNotSupported = 4,
    RejectAuthenticationNotRecognized = 8,
};

struct Header {
    uint8_t version = 5;
    uint8_t minorVersion = 0;
    uint8_t type = 0;
    uint8_t flags = 0;
    uint8_t drep[4] = {0x10, 0, 0, 0};
    uint16_t fragLength = 0;
    uint16_t authLength = 0;
    uint32_t callId = 0;

    bool bigEndian() const { return (drep[0] & 0xF0) == 0; }
};

// Reads the common header of a fragment of `size` bytes (at least 16).
// Refuses another protocol version, EBCDIC characters, non-IEEE floats and a
// fragment length below 16 or beyond `size`.
Header parseHeader(const uint8_t* data, size_t size);

struct ContextElement {
    uint16_t contextId = 0;
    RpcSyntaxId abstractSyntax;
    std::vector<RpcSyntaxId> transferSyntaxes;
};

// bind and alter_context
struct BindBody {
    uint16_t maxXmitFrag = 0;
    uint16_t maxRecvFrag = 0;
    uint32_t assocGroupId = 0;
    std::vector<ContextElement> contexts;
};

struct ContextResultEntry {
    uint16_t result = Acceptance;
    uint16_t reason = ReasonNotSpecified;
    RpcSyntaxId transferSyntax;  // zero when refused
};

// bind_ack and alter_context_resp
struct BindAckBody {
    uint16_t maxXmitFrag = 0;
    uint16_t maxRecvFrag = 0;
    uint32_t assocGroupId = 0;
    std::string secondaryAddress;  // without the terminating zero
    std::vector<ContextResultEntry> results;
};

struct RequestBody {
    uint32_t allocHint = 0;
    uint16_t contextId = 0;
    uint16_t opnum = 0;
    bool hasObject = false;
    RpcUuid object;
    const uint8_t* stub = nullptr;  // points into the fragment
    size_t stubLength = 0;
};

struct ResponseBody {
    uint32_t allocHint = 0;
    uint16_t contextId = 0;
    uint8_t cancelCount = 0;
    const uint8_t* stub = nullptr;
    size_t stubLength = 0;
};

struct FaultBody {
    uint32_t allocHint = 0;
    uint16_t contextId = 0;
    uint32_t status = 0;
};

// Encoders append one whole fragment to `out`.
void encodeBind(std::vector<uint8_t>& out, uint8_t type, uint32_t callId, const BindBody& b);
void encodeBindAck(std::vector<uint8_t>& out, uint8_t type, uint32_t callId, const BindAckBody& b);
void encodeBindNak(std::vector<uint8_t>& out, uint32_t callId, uint16_t reason);
void encodeRequest(std::vector<uint8_t>& out, uint32_t callId, uint8_t flags, uint32_t allocHint,
                   uint16_t contextId, uint16_t opnum, const uint8_t* stub, size_t stubLength,
                   const RpcUuid* object = nullptr);
void encodeResponse(std::vector<uint8_t>& out, uint32_t callId, uint8_t flags, uint32_t allocHint,
                    uint16_t contextId, const uint8_t* stub, size_t stubLength);
void encodeFault(std::vector<uint8_t>& out, uint32_t callId, uint16_t contextId, uint32_t status,
                 uint8_t flags = FirstFrag | LastFrag);
void encodeShutdown(std::vector<uint8_t>& out, uint32_t callId);

// The fragments of one request or response, sent from where the stub data
// lies: the fragments' headers are written here and a gathered write takes
// them in turn with the pieces of the stub data (RpcSocket::writeAll). The
// stub data must stay put until then. The bytes on the wire are those of
// encodeRequest / encodeResponse, one call per fragment.
class CallFragments {
public:
    // Splits `stub` into fragments of at most `maxFragment` bytes (stub
    // pieces a multiple of 8); an empty stub makes one fragment.
    void request(uint32_t callId, uint16_t contextId, uint16_t opnum, const RpcUuid* object,
                 const uint8_t* stub, size_t size, uint16_t maxFragment);
    void response(uint32_t callId, uint16_t contextId, const uint8_t* stub, size_t size, uint16_t maxFragment);

    iovec* pieces() { return m_pieces.data(); }
    size_t count() const { return m_pieces.size(); }

    // A call in one fragment with at most this much stub data is copied
    // behind its header and sent with a plain write: up to about a page,
    // the copy costs no more than the kernel's own work for a gathered
    // write (measured on loopback).
    static constexpr size_t kCopiedStub = 4096;

private:
    void build(uint8_t type, uint32_t callId, uint16_t contextId, uint16_t last, const RpcUuid* object,
               const uint8_t* stub, size_t size, uint16_t maxFragment);

    std::vector<uint8_t> m_headers;
    std::vector<iovec> m_pieces;
};

// Parsers take the whole fragment (header included) and its parsed header.
BindBody parseBind(const uint8_t* pdu, const Header& h);
BindAckBody parseBindAck(const uint8_t* pdu, const Header& h);
uint16_t parseBindNak(const uint8_t* pdu, const Header& h);
RequestBody parseRequest(const uint8_t* pdu, const Header& h);
ResponseBody parseResponse(const uint8_t* pdu, const Header& h);
FaultBody parseFault(const uint8_t* pdu, const Header& h);

}  // namespace RpcPdu
