#include "QELNotifyInterfaces.h"

#include "QELNotifyRecordsNdr.h"

namespace QELNotifyInterfaces {

namespace {

using namespace QELNotifyNdr;

// The answer of every procedure: [out] status, then the 16-bit result.
void writeAnswer(NdrWriter& out, error_status_t status, tagQEL_RET ret)
{
    out.param([&] { out.u32(status); });
    out.param([&] { out.u16(static_cast<uint16_t>(ret)); });
}

template <class Record>
using Handler = tagQEL_RET (QELNotifyHandler::*)(tagNOTIFYORIGIN*, Record*, error_status_t*);
template <class Record>
using Reader = void (*)(NdrReader&, QELXmitArena&, Record&);

// A procedure of the form ([in, unique] origin, [in, ref] record, [out] status).
template <class Record>
RpcOperation recordProcedure(Target target, Reader<Record> read, Handler<Record> handler)
{
    return [target, read, handler](NdrReader& in, NdrWriter& out, RpcCallContext&) {
        // The records go with the arena when the handler returns, before the
        // stub data: their texts stay where they arrived.
        in.setTextInPlace(true);
        QELXmitArena arena(16384);
        tagNOTIFYORIGIN* origin = nullptr;
        in.param([&] {
            in.pointer([&] {
                origin = arena.alloc<tagNOTIFYORIGIN>(1);
                readOrigin(in, arena, *origin);
            });
        });
        Record* rec = arena.alloc<Record>(1);
        in.param([&] { read(in, arena, *rec); });
        error_status_t status = 0;
        QELNotifyHandler* h = target ? target() : nullptr;
        tagQEL_RET ret = h ? (h->*handler)(origin, rec, &status) : QEL_RET_FAILED;
        writeAnswer(out, status, ret);
    };
}

RpcOperation attrValueProcedure(Target target)
{
    return [target](NdrReader& in, NdrWriter& out, RpcCallContext&) {
        QELXmitArena arena(1024);
        tagSTRUCT_OBJID id{};
        int32_t attrID = 0;
        tagQELVARIANT value{};
        in.param([&] { id = readObjId(in); });
        in.param([&] { attrID = in.i32(); });
        in.param([&] { readVariant(in, arena, value); });
        error_status_t status = 0;
        QELNotifyHandler* h = target ? target() : nullptr;
        tagQEL_RET ret = h ? h->OnNotifyObjAttrValue(id, attrID, &value, &status) : QEL_RET_FAILED;
        writeAnswer(out, status, ret);
    };
}

RpcOperation probeProcedure(Target target, int procedure)
{
    return [target, procedure](NdrReader&, NdrWriter& out, RpcCallContext&) {
        error_status_t status = 0;
        QELNotifyHandler* h = target ? target() : nullptr;
        tagQEL_RET ret = h ? h->OnProbe(procedure, &status) : QEL_RET_FAILED;
        writeAnswer(out, status, ret);
    };
}

}  // namespace

const RpcSyntaxId& ModelNotificationsId()
{
    static const RpcSyntaxId id{RpcUuid::fromString("8c5203c0-729e-11cf-816d-000083a7cc10"), 1, 1};
    return id;
}

const RpcSyntaxId& ProbesId()
{
    static const RpcSyntaxId id{RpcUuid::fromString("96995ca0-729e-11cf-816d-000083a7cc10"), 1, 1};
    return id;
}

const RpcSyntaxId& InvalidationsId()
{
    static const RpcSyntaxId id{RpcUuid::fromString("8c5203c1-729e-11cf-816d-000083a7cc10"), 1, 1};
    return id;
}

RpcInterface ModelNotifications(Target target)
{
    using H = QELNotifyHandler;
    return {ModelNotificationsId(),
            "model notifications",
            {
                recordProcedure<tagCREATEOBJNOTIFYV>(target, readCreateObjNotifyV, &H::OnNotifyCreateObj),
                recordProcedure<tagOBJIDV>(target, readObjIdV, &H::OnNotifyDeleteObj),
                recordProcedure<tagRENAMEOBJNOTIFYV>(target, readRenameObjNotifyV, &H::OnNotifyRenameObj),
                recordProcedure<tagCOPYOBJNOTIFYV>(target, readCopyObjNotifyV, &H::OnNotifyCopyObjTo),
                recordProcedure<tagMOVEOBJNOTIFYV>(target, readMoveObjNotifyV, &H::OnNotifyMoveObjTo),
                recordProcedure<tagLINKV>(target, readLinkV, &H::OnNotifyCreateLinks),
                recordProcedure<tagLINKV>(target, readLinkV, &H::OnNotifyDeleteLinks),
                recordProcedure<tagOBJATTRCHANGEV>(target, readObjAttrChangeV, &H::QELOnNotifyObjAttrsChange),
                recordProcedure<tagOBJTYPEATTRCHANGEV>(target, readObjTypeAttrChangeV, &H::OnNotifyObjTypeAttrsChange),
                attrValueProcedure(target),
            }};
}

RpcInterface Probes(Target target)
{
    return {ProbesId(), "probes", {probeProcedure(target, 0), probeProcedure(target, 1), probeProcedure(target, 2)}};
}

RpcInterface Invalidations(Target target)
{
    using H = QELNotifyHandler;
    return {InvalidationsId(),
            "invalidations",
            {
                recordProcedure<tagOBJIDV>(target, readObjIdV, &H::QELOnNotifyObjsInvalidate),
                recordProcedure<tagOBJATTRCHANGEV>(target, readObjAttrChangeV, &H::QELOnNotifyObjAttrsInvalidate),
            }};
}

}  // namespace QELNotifyInterfaces
