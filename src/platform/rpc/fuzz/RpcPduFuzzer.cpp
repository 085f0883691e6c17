// Fuzzes what a server reads from the network: the first byte chooses
// between the PDU parsers (even values) and the decoders of the
// notification procedures' stub data (odd values; bit 1 picks big-endian
// integers, the rest the procedure). Every input must be parsed or refused
// with RpcProtocolError / NdrError, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>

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

template <class Record>
void decodeRecord(NdrReader& r, QELXmitArena& a, void (*read)(NdrReader&, QELXmitArena&, Record&))
{
    r.param([&] {
        r.pointer([&] {
            auto* origin = a.alloc<tagNOTIFYORIGIN>(1);
            QELNotifyNdr::readOrigin(r, a, *origin);
        });
    });
    auto* rec = a.alloc<Record>(1);
    r.param([&] { read(r, a, *rec); });
}

void decodeStub(unsigned procedure, bool bigEndian, const uint8_t* data, size_t size)
{
    using namespace QELNotifyNdr;
    QELXmitArena arena(4096);
    NdrReader r(data, size, bigEndian);
    try {
        switch (procedure % 11) {
        case 0: decodeRecord(r, arena, readCreateObjNotifyV); break;
        case 1: decodeRecord(r, arena, readObjIdV); break;
        case 2: decodeRecord(r, arena, readRenameObjNotifyV); break;
        case 3: decodeRecord(r, arena, readCopyObjNotifyV); break;
        case 4: decodeRecord(r, arena, readMoveObjNotifyV); break;
        case 5: decodeRecord(r, arena, readLinkV); break;
        case 6: decodeRecord(r, arena, readObjAttrChangeV); break;
        case 7: decodeRecord(r, arena, readObjTypeAttrChangeV); break;
        case 8: decodeRecord(r, arena, readLob); break;
        case 9: decodeRecord(r, arena, readVFieldV); break;
        default: {
            tagQELVARIANT v{};
            r.param([&] { readObjId(r); });
            r.param([&] { r.i32(); });
            r.param([&] { readVariant(r, arena, v); });
        }
        }
    } catch (const NdrError&) {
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
