/*
 * Sends model changes, invalidations and probes to a peer, each as one RPC call. Most go through
 * recordCall, which encodes an origin and a record into the thread's writer and passes it to
 * finish, which sends the bytes and decodes the answer; attribute values and probes go to finish
 * directly. The next call on the same thread reuses writer and reply, so nothing may hold on to
 * them.
 */
#include "QELNotifyClient.h"

#include "QELNotifyInterfaces.h"
#include "QELNotifyRecordsNdr.h"
#include "RpcStatus.h"

using namespace QELNotifyNdr;

QELNotifyClient::QELNotifyClient(const QELString& binding, RpcClientOptions options)
    : m_model(std::make_unique<RpcBindingHandle>(binding, QELNotifyInterfaces::ModelNotificationsId(), options)),
      m_probes(std::make_unique<RpcBindingHandle>(binding, QELNotifyInterfaces::ProbesId(), options)),
      m_invalidations(std::make_unique<RpcBindingHandle>(binding, QELNotifyInterfaces::InvalidationsId(), options))
{
}

QELNotifyClient::~QELNotifyClient() = default;

bool QELNotifyClient::valid() const
{
    // Only the model handle is asked; all three were built from the same binding and options.
    return m_model->valid();
}

namespace {

// The stub data of a thread's calls and of their answers, kept from one
// call to the next so that a call allocates nothing; a buffer that a large
// record grew beyond kKeptBytes is let go.
constexpr size_t kKeptBytes = 64 * 1024;

// Empty, for the next call's parameters.
NdrWriter& callWriter()
{
    thread_local NdrWriter in(4096);
    // A capacity of exactly 65,536 bytes is kept; the next doubling, 131,072, is let go, though
    // only at this thread's following call.
    if (in.capacity() > kKeptBytes) in = NdrWriter(4096);
    // Besides the size, this resets the referent ids and drops pointees left queued when an
    // encoding threw, whose references belong to that earlier call.
    in.clear();
    return in;
}

RpcReply& callReply()
{
    thread_local RpcReply reply;
    if (reply.stub.capacity() > kKeptBytes) reply.stub = {};
    return reply;
}

}  // namespace

// Reads the answer in the order the server writes it: a 32-bit status, then the 16-bit result.
// When the call itself fails, ret and status keep the caller's values; when decoding fails at the
// result, status has already been overwritten.
uint32_t QELNotifyClient::finish(RpcBindingHandle& h, uint16_t opnum, const NdrWriter& in, tagQEL_RET& ret,
                                 error_status_t& status)
{
    RpcReply& reply = callReply();
    uint32_t st = h.Call(opnum, in, reply);
    if (st != RpcStatus::Ok) return st;
    try {
        NdrReader r = reply.reader();
        r.param([&] { status = r.u32(); });
        r.param([&] { ret = static_cast<tagQEL_RET>(r.u16()); });
    } catch (const NdrError&) {
        return RpcStatus::ProtocolViolation;
    }
    return RpcStatus::Ok;
}

template <class Record, class Writer>
uint32_t QELNotifyClient::recordCall(RpcBindingHandle& h, uint16_t opnum, const tagNOTIFYORIGIN* origin,
                                     const Record& rec, Writer write, tagQEL_RET& ret, error_status_t& status)
{
    NdrWriter& in = callWriter();
    try {
        // A null origin is written as four zero bytes. Otherwise its referent id, 0x00020000, goes
        // out and param flushes the origin's body before the record starts, because a parameter's
        // pointees must precede the next parameter.
        in.param([&] { in.pointer(origin != nullptr, [&] { writeOrigin(in, *origin); }); });
        in.param([&] { write(in, rec); });
    } catch (const NdrError&) {
        return RpcStatus::BadStubData;
    }
    return finish(h, opnum, in, ret, status);
}

// The numbers 0 to 8 in these calls are positions in the server's procedure list, so the order
// must stay the same on both sides.
uint32_t QELNotifyClient::NotifyCreateObj(const tagNOTIFYORIGIN* origin, const tagCREATEOBJNOTIFYV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 0, origin, rec, writeCreateObjNotifyV, ret, status);
}

uint32_t QELNotifyClient::NotifyDeleteObj(const tagNOTIFYORIGIN* origin, const tagOBJIDV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 1, origin, rec, writeObjIdV, ret, status);
}

uint32_t QELNotifyClient::NotifyRenameObj(const tagNOTIFYORIGIN* origin, const tagRENAMEOBJNOTIFYV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 2, origin, rec, writeRenameObjNotifyV, ret, status);
}

uint32_t QELNotifyClient::NotifyCopyObjTo(const tagNOTIFYORIGIN* origin, const tagCOPYOBJNOTIFYV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 3, origin, rec, writeCopyObjNotifyV, ret, status);
}

uint32_t QELNotifyClient::NotifyMoveObjTo(const tagNOTIFYORIGIN* origin, const tagMOVEOBJNOTIFYV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 4, origin, rec, writeMoveObjNotifyV, ret, status);
}

uint32_t QELNotifyClient::NotifyCreateLinks(const tagNOTIFYORIGIN* origin, const tagLINKV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 5, origin, rec, writeLinkV, ret, status);
}

uint32_t QELNotifyClient::NotifyDeleteLinks(const tagNOTIFYORIGIN* origin, const tagLINKV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 6, origin, rec, writeLinkV, ret, status);
}

uint32_t QELNotifyClient::NotifyObjAttrsChange(const tagNOTIFYORIGIN* origin, const tagOBJATTRCHANGEV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 7, origin, rec, writeObjAttrChangeV, ret, status);
}

uint32_t QELNotifyClient::NotifyObjTypeAttrsChange(const tagNOTIFYORIGIN* origin, const tagOBJTYPEATTRCHANGEV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_model, 8, origin, rec, writeObjTypeAttrChangeV, ret, status);
}

// Has no origin, so it bypasses recordCall and encodes three parameters itself, each flushed
// before the next.
uint32_t QELNotifyClient::NotifyObjAttrValue(const tagSTRUCT_OBJID& id, int32_t attrID, const tagQELVARIANT& value,
                                             tagQEL_RET& ret, error_status_t& status)
{
    NdrWriter& in = callWriter();
    try {
        in.param([&] { writeObjId(in, id); });
        in.param([&] { in.i32(attrID); });
        in.param([&] { writeVariant(in, value); });
    } catch (const NdrError&) {
        return RpcStatus::BadStubData;
    }
    return finish(*m_model, 9, in, ret, status);
}

// Numbering starts again at 0 because this procedure belongs to another interface, reached through
// its own handle.
uint32_t QELNotifyClient::ObjsInvalidate(const tagNOTIFYORIGIN* origin, const tagOBJIDV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_invalidations, 0, origin, rec, writeObjIdV, ret, status);
}

uint32_t QELNotifyClient::ObjAttrsInvalidate(const tagNOTIFYORIGIN* origin, const tagOBJATTRCHANGEV& rec, tagQEL_RET& ret, error_status_t& status)
{
    return recordCall(*m_invalidations, 1, origin, rec, writeObjAttrChangeV, ret, status);
}

uint32_t QELNotifyClient::Probe(uint16_t procedure, tagQEL_RET& ret, error_status_t& status)
{
    // A probe has no input, so the cleared writer is sent with zero bytes.
    return finish(*m_probes, procedure, callWriter(), ret, status);
}
