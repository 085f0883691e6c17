/*
 * Builds the server side of the notification interfaces as lists of operations, where an
 * operation's position is its procedure number. An operation decodes its parameters in order, asks
 * target for the handler, calls it and writes status and result through writeAnswer. The batch
 * operation keeps copies of the model and invalidation lists and runs their entries on the stubs
 * found by readSeveralCalls. writeSeveralCalls is the matching encoder, so the two must change
 * together.
 */
#include "QELNotifyInterfaces.h"

#include "QELNotifyRecordsNdr.h"

namespace QELNotifyInterfaces {

namespace {

using namespace QELNotifyNdr;

// The answer of every procedure: [out] status, then the 16-bit result.
void writeAnswer(NdrWriter& out, error_status_t status, tagQEL_RET ret)
{
    // Six bytes in all: the status at offset 0, the result at 4.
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
        // Stays null when the caller sent no origin, and the handler then receives null.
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
        // Looked up at each call, so the handler may change between calls. An empty target or a
        // null answer skips the handler: the caller gets status 0 with QEL_RET_FAILED, although
        // its parameters were decoded first.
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
    // The procedure number is fixed when the list is built; the call's input is not read.
    return [target, procedure](NdrReader&, NdrWriter& out, RpcCallContext&) {
        error_status_t status = 0;
        QELNotifyHandler* h = target ? target() : nullptr;
        tagQEL_RET ret = h ? h->OnProbe(procedure, &status) : QEL_RET_FAILED;
        writeAnswer(out, status, ret);
    };
}

// Runs each call of a batch as the procedure of its own would, in order;
// one that cannot run or does not answer 0 leaves the others unharmed.
RpcOperation severalCallsProcedure(std::vector<RpcOperation> model, std::vector<RpcOperation> invalidations)
{
    return [model = std::move(model), invalidations = std::move(invalidations)](NdrReader& in, NdrWriter& out,
                                                                               RpcCallContext& call) {
        std::vector<CallRef> calls;
        in.param([&] { calls = readSeveralCalls(in); });
        bool failed = false;
        for (const CallRef& c : calls) {
            const std::vector<RpcOperation>& ops = c.iface == InvalidationsCall ? invalidations : model;
            // Interface number 2 picks the model list above but is refused here by the first test.
            // That list ends at procedure 9, so a batch inside a batch, number 10, is refused too.
            if (c.iface > InvalidationsCall || c.opnum >= ops.size() || !ops[c.opnum]) {
                failed = true;
                continue;
            }
            try {
                // Alignment counts from the start of a stub, so each gets a reader of its own: the
                // first stub begins at offset 16 of the batch but must be read as offset 0.
                NdrReader one(c.stub.data(), c.stub.size());
                NdrWriter answer(8);
                RpcCallContext context = call;
                context.opnum = c.opnum;
                ops[c.opnum](one, answer, context);
                // The operation reports its outcome only in its encoded answer, so that is decoded
                // again here.
                NdrReader result(answer.written().data(), answer.size());
                uint32_t status = 1;
                uint16_t ret = QEL_RET_FAILED;
                result.param([&] { status = result.u32(); });
                result.param([&] { ret = result.u16(); });
                failed = failed || status != 0 || ret != QEL_RET_SUCCESS;
            } catch (...) {
                // Stubs that do not decode and exceptions from a handler both end here; the calls
                // after it still run.
                failed = true;
            }
        }
        // One result stands for the whole batch: if the second of three calls fails, the first and
        // third have still run and the answer is QEL_RET_FAILED.
        writeAnswer(out, 0, failed ? QEL_RET_FAILED : QEL_RET_SUCCESS);
    };
}

}  // namespace

// One call with a 6-byte stub takes 4 bytes for n, 12 for its header, 6 for the stub and 2 of
// padding, 24 in all. The padding puts the next header on a multiple of 4.
void writeSeveralCalls(NdrWriter& out, std::span<const CallRef> calls)
{
    out.u32(static_cast<uint32_t>(calls.size()));
    for (const CallRef& c : calls) {
        out.u16(c.iface);
        out.u16(c.opnum);
        out.u32(static_cast<uint32_t>(c.stub.size()));
        out.u32(static_cast<uint32_t>(c.stub.size()));
        out.bytes(c.stub.data(), c.stub.size());
        out.align(4);
    }
}

std::vector<CallRef> readSeveralCalls(NdrReader& in)
{
    // Each call takes 12 bytes at least.
    const uint32_t n = in.count(12);
    std::vector<CallRef> calls(n);
    for (CallRef& c : calls) {
        c.iface = in.u16();
        c.opnum = in.u16();
        const uint32_t max = in.count(1);
        const uint32_t size = in.u32();
        // The size arrives twice, as the conformance and as a field of its own, and both must
        // agree.
        if (size != max)
            throw NdrError("count does not match the conformance");
        c.stub = {in.take(size), size};
        in.align(4);
    }
    return calls;
}

const RpcSyntaxId& ModelNotificationsId()
{
    // Built at first use and kept until the program ends, so callers may hold the reference.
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
    // The order here is the numbering on the wire, 0 to 9, which QELNotifyClient passes as opnum.
    RpcInterface i{ModelNotificationsId(),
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
    // The list is copied into the argument before push_back runs, so the batch operation holds the
    // ten entries without itself and lands at index 10, the value of kSeveralCalls.
    i.operations.push_back(severalCallsProcedure(i.operations, Invalidations(target).operations));
    return i;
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
