/*
 * Encodes and decodes the fragments of connection-oriented DCE RPC, version 5. Encoders append a
 * whole fragment to the caller's vector: the control PDUs and faults are written in order and get
 * their length patched in at the end, while requests and responses are laid out in place because
 * their size is known beforehand. On the receiving side parseHeader has to run first, since the
 * body parsers rely on the lengths and byte order it checked. CallFragments splits a long call
 * into pieces that refer to its own header buffer and to the caller's stub data.
 */
#include "RpcPdu.h"

#include <algorithm>
#include <cstring>

#include "NdrReader.h"
#include "NdrWriter.h"

namespace RpcPdu {

namespace {

// Starts a fragment in `w`: the common header with a length patched later.
void beginFragment(NdrWriter& w, uint8_t type, uint8_t flags, uint32_t callId)
{
    // Version 5.0, type and flags, then the data representation: 0x10 means little-endian integers
    // and ASCII characters, the zero after it IEEE floating point.
    const uint8_t head[8] = {5, 0, type, flags, 0x10, 0, 0, 0};
    w.bytes(head, sizeof head);
    w.u16(0);  // fragment length, set by endFragment
    w.u16(0);  // no authentication trailer
    w.u32(callId);
}

// The length goes to offset 8 of the writer, so `w` must hold exactly one fragment, begun by
// beginFragment. The field has 16 bits, which bounds the fragment at 65535 bytes. Whatever `out`
// already holds stays in front.
void endFragment(NdrWriter& w, std::vector<uint8_t>& out)
{
    uint16_t len = static_cast<uint16_t>(w.size());
    w.patch(8, &len, 2);
    const auto& b = w.data();
    out.insert(out.end(), b.begin(), b.end());
}

void writeSyntax(NdrWriter& w, const RpcSyntaxId& s)
{
    uint8_t u[16];
    s.uuid.toWire(u);
    w.bytes(u, 16);
    w.u16(s.major);
    w.u16(s.minor);
}

RpcSyntaxId readSyntax(NdrReader& r)
{
    RpcSyntaxId s;
    // The integer fields inside a UUID follow the sender's byte order, so the reader's order is
    // passed along.
    s.uuid = RpcUuid::fromWire(r.take(16), r.bigEndian());
    s.major = r.u16();
    s.minor = r.u16();
    return s;
}

// A reader over the body of a fragment; the authentication trailer, when
// there is one, is left out.
NdrReader bodyReader(const uint8_t* pdu, const Header& h)
{
    size_t len = h.fragLength;
    if (h.authLength) {
        // authLength counts only the credentials; 8 bytes of trailer header stand before them.
        // With fragLength 100 and authLength 16 the trailer takes 24 bytes and the body ends at
        // 76. The subtraction in the check cannot wrap, because parseHeader refuses a fragLength
        // below kHeaderSize.
        size_t trailer = size_t(h.authLength) + 8;
        if (trailer > len - kHeaderSize) throw RpcProtocolError("authentication length too large");
        len -= trailer;
    }
    NdrReader r(pdu, len, h.bigEndian());
    r.take(kHeaderSize);
    return r;
}

// Runs a parser and turns a read past the end of the body into RpcProtocolError, so callers need
// not know about the reader's own exception.
template <class F>
auto guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const NdrError& e) {
        throw RpcProtocolError(std::string("truncated PDU: ") + e.what());
    }
}

}  // namespace

// The data must hold the complete fragment, or this throws; bytes after fragLength are ignored, so
// more data may follow in the same buffer.
Header parseHeader(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize) throw RpcProtocolError("short PDU header");
    Header h;
    h.version = data[0];
    h.minorVersion = data[1];
    h.type = data[2];
    h.flags = data[3];
    std::memcpy(h.drep, data + 4, 4);
    if (h.version != 5) throw RpcProtocolError("unsupported protocol version");
    // Only the low four bits name the character set. The high four give the integer order, and
    // both orders are accepted.
    if ((h.drep[0] & 0x0F) != 0) throw RpcProtocolError("unsupported character representation");
    if (h.drep[1] != 0) throw RpcProtocolError("unsupported floating-point representation");
    // The representation bytes must be stored before this point, as they decide how the lengths
    // are read: the bytes 00 48 are 72 in big-endian order but 18432 in little-endian order.
    NdrReader r(data, size, h.bigEndian());
    r.take(8);
    h.fragLength = r.u16();
    h.authLength = r.u16();
    h.callId = r.u32();
    if (h.fragLength < kHeaderSize) throw RpcProtocolError("fragment length too small");
    if (h.fragLength > size) throw RpcProtocolError("fragment longer than the data");
    return h;
}

void encodeBind(std::vector<uint8_t>& out, uint8_t type, uint32_t callId, const BindBody& b)
{
    // A context with one transfer syntax takes 4 + 20 + 20 = 44 bytes, and 28 bytes precede the
    // first, so a bind with a single such context is 72 bytes long.
    NdrWriter w(72 + 44 * b.contexts.size());
    beginFragment(w, type, FirstFrag | LastFrag, callId);
    w.u16(b.maxXmitFrag);
    w.u16(b.maxRecvFrag);
    w.u32(b.assocGroupId);
    w.u8(static_cast<uint8_t>(b.contexts.size()));
    w.u8(0);
    w.u16(0);
    for (const auto& c : b.contexts) {
        w.u16(c.contextId);
        w.u8(static_cast<uint8_t>(c.transferSyntaxes.size()));
        w.u8(0);
        writeSyntax(w, c.abstractSyntax);
        for (const auto& t : c.transferSyntaxes) writeSyntax(w, t);
    }
    endFragment(w, out);
}

void encodeBindAck(std::vector<uint8_t>& out, uint8_t type, uint32_t callId, const BindAckBody& b)
{
    NdrWriter w(64 + 24 * b.results.size());
    beginFragment(w, type, FirstFrag | LastFrag, callId);
    w.u16(b.maxXmitFrag);
    w.u16(b.maxRecvFrag);
    w.u32(b.assocGroupId);
    if (b.secondaryAddress.empty()) {
        w.u16(0);
    } else {
        // The length includes the closing NUL, while an empty address is written as length 0
        // without one. For "4321" the length is 5, the text ends at offset 31, and the alignment
        // below adds one byte to reach 32.
        w.u16(static_cast<uint16_t>(b.secondaryAddress.size() + 1));
        w.bytes(b.secondaryAddress.data(), b.secondaryAddress.size());
        w.u8(0);
    }
    w.align(4);
    w.u8(static_cast<uint8_t>(b.results.size()));
    w.u8(0);
    w.u16(0);
    for (const auto& r : b.results) {
        w.u16(r.result);
        w.u16(r.reason);
        writeSyntax(w, r.transferSyntax);
    }
    endFragment(w, out);
}

void encodeBindNak(std::vector<uint8_t>& out, uint32_t callId, uint16_t reason)
{
    NdrWriter w(24);
    beginFragment(w, BindNak, FirstFrag | LastFrag, callId);
    w.u16(reason);
    w.u8(1);  // one protocol version supported: 5.0
    w.u8(5);
    w.u8(0);
    endFragment(w, out);
}

namespace {

constexpr size_t kObjectSize = 16;

// Writes the header of a request or response fragment at `p`: the common
// header, the 8 bytes that follow it (alloc hint, context, then opnum or
// cancel count) and an optional object UUID. Answers its size.
size_t writeCallHeader(uint8_t* p, uint8_t type, uint8_t flags, uint32_t callId, uint32_t allocHint,
                       uint16_t contextId, uint16_t last, const RpcUuid* object, size_t stubLength)
{
    // The stub starts at offset 24, or at 40 when an object UUID stands in between; the caller
    // copies the stub to the returned offset.
    size_t at = kRequestHeaderSize + (object ? kObjectSize : 0);
    const uint8_t head[8] = {5, 0, type, flags, 0x10, 0, 0, 0};
    std::memcpy(p, head, 8);
    // These integers are copied in host order, which agrees with the 0x10 above on a little-endian
    // host.
    uint16_t fl = static_cast<uint16_t>(at + stubLength), al = 0;
    std::memcpy(p + 8, &fl, 2);
    std::memcpy(p + 10, &al, 2);
    std::memcpy(p + 12, &callId, 4);
    std::memcpy(p + 16, &allocHint, 4);
    std::memcpy(p + 20, &contextId, 2);
    std::memcpy(p + 22, &last, 2);
    if (object) object->toWire(p + kRequestHeaderSize);
    return at;
}

// Appends a request or response fragment, built in place without a second copy.
void encodeCall(std::vector<uint8_t>& out, uint8_t type, uint8_t flags, uint32_t callId,
                uint32_t allocHint, uint16_t contextId, uint16_t last, const RpcUuid* object,
                const uint8_t* stub, size_t stubLength)
{
    // An offset is kept instead of a pointer because resize may move the buffer. For the same
    // reason `stub` must not point into `out`.
    size_t start = out.size();
    out.resize(start + kRequestHeaderSize + (object ? kObjectSize : 0) + stubLength);
    uint8_t* p = out.data() + start;
    size_t at = writeCallHeader(p, type, flags, callId, allocHint, contextId, last, object, stubLength);
    // An empty stub may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (stubLength) std::memcpy(p + at, stub, stubLength);
}

}  // namespace

void encodeRequest(std::vector<uint8_t>& out, uint32_t callId, uint8_t flags, uint32_t allocHint,
                   uint16_t contextId, uint16_t opnum, const uint8_t* stub, size_t stubLength,
                   const RpcUuid* object)
{
    // The flag has to go with the object: parseRequest looks at it alone to decide whether 16 UUID
    // bytes precede the stub.
    encodeCall(out, Request, uint8_t(flags | (object ? ObjectUuid : 0)), callId, allocHint, contextId,
               opnum, object, stub, stubLength);
}

void encodeResponse(std::vector<uint8_t>& out, uint32_t callId, uint8_t flags, uint32_t allocHint,
                    uint16_t contextId, const uint8_t* stub, size_t stubLength)
{
    // Cancel count 0 and the reserved byte in place of the opnum.
    encodeCall(out, Response, flags, callId, allocHint, contextId, 0, nullptr, stub, stubLength);
}

void CallFragments::request(uint32_t callId, uint16_t contextId, uint16_t opnum, const RpcUuid* object,
                            const uint8_t* stub, size_t size, uint16_t maxFragment)
{
    build(Request, callId, contextId, opnum, object, stub, size, maxFragment);
}

void CallFragments::response(uint32_t callId, uint16_t contextId, const uint8_t* stub, size_t size,
                             uint16_t maxFragment)
{
    build(Response, callId, contextId, 0, nullptr, stub, size, maxFragment);
}

// Replaces the pieces of the call before. Unless the stub was small enough to be copied, the
// pieces point into the caller's stub, which must stay alive and unchanged until they have been
// sent.
void CallFragments::build(uint8_t type, uint32_t callId, uint16_t contextId, uint16_t last,
                          const RpcUuid* object, const uint8_t* stub, size_t size, uint16_t maxFragment)
{
    // Stub bytes per fragment, rounded down to a multiple of 8: a maxFragment of 5844 leaves 5820,
    // which becomes 5816. maxFragment must be at least 32, since a smaller value leaves no usable
    // room to divide by.
    const size_t perFrag = (maxFragment - kRequestHeaderSize) & ~size_t(7);
    // An empty stub still needs one fragment to carry the header. With 5816 per fragment, 12000
    // bytes make three: 5816, 5816 and 368.
    const size_t fragments = size == 0 ? 1 : (size + perFrag - 1) / perFrag;
    const size_t headerSize = kRequestHeaderSize + (object ? kObjectSize : 0);
    m_pieces.clear();
    if (fragments == 1 && size <= kCopiedStub) {
        m_headers.clear();
        encodeCall(m_headers, type, FirstFrag | LastFrag | (object ? ObjectUuid : 0), callId,
                   static_cast<uint32_t>(size), contextId, last, object, stub, size);
        // Taken only after encodeCall has resized the vector; an earlier pointer could be stale.
        m_pieces.push_back({m_headers.data(), m_headers.size()});
        return;
    }
    // Every header is written before the first piece points at them.
    m_headers.resize(fragments * headerSize);
    size_t sent = 0;
    for (size_t i = 0; i < fragments; ++i) {
        size_t n = std::min(perFrag, size - sent);
        uint8_t flags = object ? ObjectUuid : 0;
        if (i == 0) flags |= FirstFrag;
        // A call that fits one fragment gets both the first and the last flag.
        if (sent + n == size) flags |= LastFrag;
        uint8_t* h = m_headers.data() + i * headerSize;
        // The alloc hint is the stub data still to come, this fragment included: 12000, 6184 and
        // 368 in the example above.
        writeCallHeader(h, type, flags, callId, static_cast<uint32_t>(size - sent), contextId, last, object, n);
        m_pieces.push_back({h, headerSize});
        if (n) m_pieces.push_back({const_cast<uint8_t*>(stub + sent), n});
        sent += n;
    }
}

// Takes the flags from the caller, unlike the bind encoders, which set first and last themselves.
// The result is always 32 bytes: 24 of header, the status and four zero bytes.
void encodeFault(std::vector<uint8_t>& out, uint32_t callId, uint16_t contextId, uint32_t status,
                 uint8_t flags)
{
    NdrWriter w(32);
    beginFragment(w, Fault, flags, callId);
    w.u32(0);  // alloc hint
    w.u16(contextId);
    w.u8(0);   // cancel count
    w.u8(0);
    w.u32(status);
    w.u32(0);
    endFragment(w, out);
}

// A shutdown is the common header alone, without a body.
void encodeShutdown(std::vector<uint8_t>& out, uint32_t callId)
{
    NdrWriter w(16);
    beginFragment(w, Shutdown, FirstFrag | LastFrag, callId);
    endFragment(w, out);
}

BindBody parseBind(const uint8_t* pdu, const Header& h)
{
    return guarded([&] {
        NdrReader r = bodyReader(pdu, h);
        BindBody b;
        b.maxXmitFrag = r.u16();
        b.maxRecvFrag = r.u16();
        b.assocGroupId = r.u32();
        uint8_t n = r.u8();
        r.u8();
        r.u16();
        // The count is one byte, so a peer can ask for at most 255 entries here; entries that the
        // body does not really contain end in an exception when they are read.
        b.contexts.resize(n);
        for (auto& c : b.contexts) {
            c.contextId = r.u16();
            uint8_t nt = r.u8();
            r.u8();
            c.abstractSyntax = readSyntax(r);
            c.transferSyntaxes.reserve(nt);
            for (uint8_t i = 0; i < nt; ++i) c.transferSyntaxes.push_back(readSyntax(r));
        }
        return b;
    });
}

BindAckBody parseBindAck(const uint8_t* pdu, const Header& h)
{
    return guarded([&] {
        NdrReader r = bodyReader(pdu, h);
        BindAckBody b;
        b.maxXmitFrag = r.u16();
        b.maxRecvFrag = r.u16();
        b.assocGroupId = r.u32();
        uint16_t len = r.u16();
        const uint8_t* addr = r.take(len);
        b.secondaryAddress.assign(reinterpret_cast<const char*>(addr), len);
        // One closing NUL is dropped, which undoes what encodeBindAck adds; an address sent
        // without it is accepted as it is.
        if (!b.secondaryAddress.empty() && b.secondaryAddress.back() == '\0')
            b.secondaryAddress.pop_back();
        r.align(4);
        uint8_t n = r.u8();
        r.u8();
        r.u16();
        b.results.resize(n);
        for (auto& e : b.results) {
            e.result = r.u16();
            e.reason = r.u16();
            e.transferSyntax = readSyntax(r);
        }
        return b;
    });
}

uint16_t parseBindNak(const uint8_t* pdu, const Header& h)
{
    return guarded([&] {
        NdrReader r = bodyReader(pdu, h);
        // Only the reason is used; the list of supported versions after it is not read.
        return r.u16();
    });
}

RequestBody parseRequest(const uint8_t* pdu, const Header& h)
{
    return guarded([&] {
        NdrReader r = bodyReader(pdu, h);
        RequestBody b;
        b.allocHint = r.u32();
        b.contextId = r.u16();
        b.opnum = r.u16();
        if (h.flags & ObjectUuid) {
            b.hasObject = true;
            b.object = RpcUuid::fromWire(r.take(16), h.bigEndian());
        }
        // The stub is what remains after the optional object, without any authentication trailer.
        // It points into `pdu`, so it is valid only while that buffer is.
        b.stubLength = r.remaining();
        b.stub = r.take(b.stubLength);
        return b;
    });
}

ResponseBody parseResponse(const uint8_t* pdu, const Header& h)
{
    return guarded([&] {
        NdrReader r = bodyReader(pdu, h);
        ResponseBody b;
        b.allocHint = r.u32();
        b.contextId = r.u16();
        b.cancelCount = r.u8();
        r.u8();
        // As with a request, the stub refers to the received buffer and must be copied if it is to
        // outlive it.
        b.stubLength = r.remaining();
        b.stub = r.take(b.stubLength);
        return b;
    });
}

FaultBody parseFault(const uint8_t* pdu, const Header& h)
{
    return guarded([&] {
        NdrReader r = bodyReader(pdu, h);
        FaultBody b;
        b.allocHint = r.u32();
        b.contextId = r.u16();
        r.u8();
        r.u8();
        // Reading stops at the status, so a fault that ends right after it parses as well.
        b.status = r.u32();
        return b;
    });
}

}  // namespace RpcPdu
