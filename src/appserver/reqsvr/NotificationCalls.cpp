/*
 * Turns journal entries into encoded notification calls, each with its target, operation number
 * and NDR stub. The build function walks the entries in order and joins neighbours of one kind
 * into a call, kindOf decides the kind, and write picks the record type and has encode fill,
 * marshal and free it. Only neighbours are joined, so the calls keep the order of the journal.
 */
#include "NotificationCalls.h"

#include "ObjTypeID.h"
#include "QELNotifyRecordsNdr.h"
#include "ReqSvrXmit.h"

namespace {
// Procedures of the model-notification interface, and of the invalidations.
enum Proc : uint16_t {
    CreateObj = 0, DeleteObj = 1, RenameObj = 2, MoveObjTo = 4, CreateLinks = 5, DeleteLinks = 6,
    // ObjAttrsInvalidate has the same number as DeleteObj because it belongs to the other
    // interface; a number here means something only together with its target.
    ObjAttrsChange = 7, ObjTypeAttrsChange = 8, ObjAttrsInvalidate = 1
};

struct Kind {
    MulticasterClient::Target target;
    uint16_t opnum;
    // Both members count: DeleteObj and ObjAttrsInvalidate are both 1 and differ only in their
    // target.
    bool operator==(const Kind&) const = default;
};

// Answers nullopt for a journal code that has no notification; build then passes over the entry.
std::optional<Kind> kindOf(const JournalEntry& e) {
    using T = MulticasterClient::Target;
    switch (e.code) {
    case JournalEntry::Created: return Kind{T::ModelNotifications, CreateObj};
    case JournalEntry::Deleted: return Kind{T::ModelNotifications, DeleteObj};
    case JournalEntry::Renamed: return Kind{T::ModelNotifications, RenameObj};
    case JournalEntry::Moved: return Kind{T::ModelNotifications, MoveObjTo};
    case JournalEntry::LinkCreated: return Kind{T::ModelNotifications, CreateLinks};
    case JournalEntry::LinkDeleted: return Kind{T::ModelNotifications, DeleteLinks};
    case JournalEntry::AttrUpdated: return Kind{T::ModelNotifications, ObjAttrsChange};
    case JournalEntry::ObjTypeAttrUpdated: return Kind{T::ModelNotifications, ObjTypeAttrsChange};
    case JournalEntry::AttrInvalidated: return Kind{T::Invalidations, ObjAttrsInvalidate};
    default: return std::nullopt;
    }
}

char* text(const std::string& s) { return QELXmit::newText(s.data(), s.size()); }

// Builds the record of a run of entries of one kind and writes it.
template <class V, class Item, class Fill, class Write>
void encode(NdrWriter& w, const JournalEntry* first, size_t n, Item* V::*items, Fill fill, Write write) {
    V v{};
    v.count = static_cast<uint32_t>(n);
    // The record owns this array and whatever fill hangs on its items, until QELXmit::clear
    // releases it.
    v.*items = QELXmit::alloc<Item>(n);
    for (size_t i = 0; i < n; ++i) fill(first[i], (v.*items)[i]);
    // The record has no destructor to rely on here, so it is cleared both when marshalling throws
    // and after it succeeds; the exception still reaches the caller.
    try {
        w.param([&] { write(w, v); });
    } catch (...) {
        QELXmit::clear(v);
        throw;
    }
    QELXmit::clear(v);
}

void write(NdrWriter& w, Kind k, const JournalEntry* e, size_t n) {
    namespace N = QELNotifyNdr;
    // The target has to be tested before the switch: an invalidation's number 1 would otherwise be
    // taken for DeleteObj. Its items name the object and the attribute, and no value is filled in.
    if (k.target == MulticasterClient::Invalidations) {
        encode(w, e, n, &tagOBJATTRCHANGEV::items, [](const JournalEntry& j, tagOBJATTRCHANGE& x) {
            x.id = ReqSvrXmit::id(j.obj);
            x.attrID = j.attrId;
        }, N::writeObjAttrChangeV);
        return;
    }
    switch (k.opnum) {
    case CreateObj:
        encode(w, e, n, &tagCREATEOBJNOTIFYV::items, [](const JournalEntry& j, tagCREATEOBJNOTIFY& x) {
            x.lob = ReqSvrXmit::newLob(StoreObject{j.obj, j.typeCode, j.text});
            // An object created without a link has an empty link type and gets no parent links.
            // Otherwise the entry's other object is the source and the new object the destination,
            // the reverse of the link entries below, where the entry's own object is the source.
            if (!j.linkType.empty())
                x.lob->parentLinks = ReqSvrXmit::newLinkV({StoreLink{j.linkType, j.other, j.obj, j.flags}});
        }, N::writeCreateObjNotifyV);
        break;
    case DeleteObj:
        encode(w, e, n, &tagOBJIDV::ids, [](const JournalEntry& j, tagSTRUCT_OBJID& x) { x = ReqSvrXmit::id(j.obj); },
               N::writeObjIdV);
        break;
    case RenameObj:
        encode(w, e, n, &tagRENAMEOBJNOTIFYV::items, [](const JournalEntry& j, tagRENAMEOBJNOTIFY& x) {
            x.id = ReqSvrXmit::id(j.obj);
            x.newName = text(j.text);
        }, N::writeRenameObjNotifyV);
        break;
    case MoveObjTo:
        encode(w, e, n, &tagMOVEOBJNOTIFYV::items, [](const JournalEntry& j, tagMOVEOBJNOTIFY& x) {
            x.id = ReqSvrXmit::id(j.obj);
            x.id2 = ReqSvrXmit::id(j.other);
            x.text = text(j.text);
        }, N::writeMoveObjNotifyV);
        break;
    case CreateLinks:
    case DeleteLinks:
        encode(w, e, n, &tagLINKV::links, [](const JournalEntry& j, tagLINK& x) {
            ReqSvrXmit::fill(x, StoreLink{j.linkType, j.obj, j.other, j.flags});
        }, N::writeLinkV);
        break;
    case ObjAttrsChange:
        encode(w, e, n, &tagOBJATTRCHANGEV::items, [](const JournalEntry& j, tagOBJATTRCHANGE& x) {
            x.id = ReqSvrXmit::id(j.obj);
            x.attrID = j.attrId;
            x.value = ReqSvrXmit::newValue(j.value);
        }, N::writeObjAttrChangeV);
        break;
    case ObjTypeAttrsChange:
        encode(w, e, n, &tagOBJTYPEATTRCHANGEV::items, [](const JournalEntry& j, tagOBJTYPEATTRCHANGE& x) {
            // The journal holds the class as a code, while the record wants its number.
            x.objTypeID = static_cast<int32_t>(ObjTypeID::codeToID(j.typeCode.c_str()));
            x.attrID = j.attrId;
            x.value = ReqSvrXmit::newValue(j.value);
        }, N::writeObjTypeAttrChangeV);
        break;
    }
}
}  // namespace

namespace NotificationCalls {
std::vector<NotificationCall> build(const std::vector<JournalEntry>& entries) {
    std::vector<NotificationCall> calls;
    size_t i = 0;
    while (i < entries.size()) {
        auto kind = kindOf(entries[i]);
        if (!kind) {
            ++i;
            continue;
        }
        // Extends the run to the first entry of another kind or to the item limit. Three renames
        // followed by a deletion, with i at 0, stop at j = 3 and give one call of three items; the
        // next round starts at the deletion. An entry without a notification also ends a run, so
        // renames on either side of it go out in two calls.
        size_t j = i + 1;
        while (j < entries.size() && j - i < kMaxItemsPerCall && kindOf(entries[j]) == kind) ++j;
        NotificationCall call;
        call.target = kind->target;
        call.opnum = kind->opnum;
        call.items = j - i;
        NdrWriter w(256 * call.items);
        // Parameters are written in call order, so this zero has to precede the record.
        w.param([&] { w.u32(0); });  // no origin
        // The run is handed on as a pointer and a count, which works because a vector's entries
        // lie side by side.
        write(w, *kind, &entries[i], j - i);
        call.stub = w.take();
        calls.push_back(std::move(call));
        i = j;
    }
    return calls;
}
}  // namespace NotificationCalls
