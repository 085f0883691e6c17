// Fuzzes what a server reads from the network: the first byte chooses
// between the PDU parsers (even values) and the decoders of the
// notification procedures' stub data (odd values; bit 1 picks big-endian
// integers, the rest the procedure). Every input must be parsed or refused
// with RpcProtocolError / NdrError, never crash or read out of bounds.
//
// Stub data that decodes is decoded twice, with texts copied and with texts
// left in place, and both records are encoded again: the two encodings must
// be the same, and decoding and encoding that encoding must give it back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "QELNotifyRecordsNdr.h"
#include "RpcPdu.h"

namespace {

void parsePdu(const uint8_t* data, size_t size)
{
    try {
        RpcPdu::Header h = RpcPdu::parseHeader(data, size);
        switch (h.type) {
        case RpcPdu::Bind:
        case RpcPdu::AlterContext: RpcPdu::parseBind(data, h); break;
        case RpcPdu::BindAck:
        case RpcPdu::AlterContextResp: RpcPdu::parseBindAck(data, h); break;
        case RpcPdu::BindNak: RpcPdu::parseBindNak(data, h); break;
        case RpcPdu::Request: RpcPdu::parseRequest(data, h); break;
        case RpcPdu::Response: RpcPdu::parseResponse(data, h); break;
        case RpcPdu::Fault: RpcPdu::parseFault(data, h); break;
        default: break;
        }
    } catch (const RpcProtocolError&) {
    }
}

using Bytes = std::optional<std::vector<uint8_t>>;

// Decodes the stub data of a procedure ([in, unique] origin, [in, ref]
// record) and encodes what came out; nothing when it does not decode.
template <class Record>
Bytes roundTrip(const uint8_t* data, size_t size, bool bigEndian, bool textInPlace,
                void (*read)(NdrReader&, QELXmitArena&, Record&), void (*write)(NdrWriter&, const Record&))
{
    using namespace QELNotifyNdr;
    QELXmitArena arena(4096);
    NdrReader r(data, size, bigEndian);
    r.setTextInPlace(textInPlace);
    tagNOTIFYORIGIN* origin = nullptr;
    Record rec{};
    try {
        r.param([&] {
            r.pointer([&] {
                origin = arena.alloc<tagNOTIFYORIGIN>(1);
                readOrigin(r, arena, *origin);
            });
        });
        r.param([&] { read(r, arena, rec); });
    } catch (const NdrError&) {
        return std::nullopt;
    }
    NdrWriter w;
    w.param([&] { w.pointer(origin != nullptr, [&] { writeOrigin(w, *origin); }); });
    w.param([&] { write(w, rec); });
    return w.take();
}

// Procedure 9: an object id, an attribute id and a value.
Bytes attrValueRoundTrip(const uint8_t* data, size_t size, bool bigEndian, bool textInPlace)
{
    using namespace QELNotifyNdr;
    QELXmitArena arena(4096);
    NdrReader r(data, size, bigEndian);
    r.setTextInPlace(textInPlace);
    tagSTRUCT_OBJID id{};
    int32_t attr = 0;
    tagQELVARIANT v{};
    try {
        r.param([&] { id = readObjId(r); });
        r.param([&] { attr = r.i32(); });
        r.param([&] { readVariant(r, arena, v); });
    } catch (const NdrError&) {
        return std::nullopt;
    }
    NdrWriter w;
    w.param([&] { writeObjId(w, id); });
    w.param([&] { w.i32(attr); });
    w.param([&] { writeVariant(w, v); });
    return w.take();
}

template <class F>
void check(const uint8_t* data, size_t size, bool bigEndian, F&& roundTrip)
{
    Bytes copied = roundTrip(data, size, bigEndian, false);
    Bytes inPlace = roundTrip(data, size, bigEndian, true);
    if (copied != inPlace) std::abort();
    if (!copied) return;
    Bytes again = roundTrip(copied->data(), copied->size(), false, false);
    if (again != copied) std::abort();
}

template <class Record>
void checkRecord(const uint8_t* data, size_t size, bool bigEndian,
                 void (*read)(NdrReader&, QELXmitArena&, Record&), void (*write)(NdrWriter&, const Record&))
{
    check(data, size, bigEndian, [&](const uint8_t* d, size_t n, bool big, bool inPlace) {
        return roundTrip(d, n, big, inPlace, read, write);
    });
}

void decodeStub(unsigned procedure, bool bigEndian, const uint8_t* data, size_t size)
{
    using namespace QELNotifyNdr;
    switch (procedure % 11) {
    case 0: checkRecord(data, size, bigEndian, readCreateObjNotifyV, writeCreateObjNotifyV); break;
    case 1: checkRecord(data, size, bigEndian, readObjIdV, writeObjIdV); break;
    case 2: checkRecord(data, size, bigEndian, readRenameObjNotifyV, writeRenameObjNotifyV); break;
    case 3: checkRecord(data, size, bigEndian, readCopyObjNotifyV, writeCopyObjNotifyV); break;
    case 4: checkRecord(data, size, bigEndian, readMoveObjNotifyV, writeMoveObjNotifyV); break;
    case 5: checkRecord(data, size, bigEndian, readLinkV, writeLinkV); break;
    case 6: checkRecord(data, size, bigEndian, readObjAttrChangeV, writeObjAttrChangeV); break;
    case 7: checkRecord(data, size, bigEndian, readObjTypeAttrChangeV, writeObjTypeAttrChangeV); break;
    case 8: checkRecord(data, size, bigEndian, readLob, writeLob); break;
    case 9: checkRecord(data, size, bigEndian, readVFieldV, writeVFieldV); break;
    default: check(data, size, bigEndian, attrValueRoundTrip);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    uint8_t mode = data[0];
    if ((mode & 1) == 0)
        parsePdu(data + 1, size - 1);
    else
        decodeStub(mode >> 2, (mode & 2) != 0, data + 1, size - 1);
    return 0;
}
