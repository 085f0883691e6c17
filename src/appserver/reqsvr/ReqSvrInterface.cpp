/*
 * Builds the table of server stubs, indexed by operation number, that the RPC run time calls. A
 * stub reads its parameters through In in the order they were sent, calls the service once, then
 * writes the out parameters and last the result with its reason. Records read through In live in
 * its arena, while records the service hands back belong to the stub, which releases them after
 * writing. A final loop wraps the stubs so that each call starts without an old reason and runs
 * under one OneAnswer of the store.
 */
#include "ReqSvrInterface.h"

#include "NdrError.h"
#include "QELNotifyRecordsNdr.h"
#include "ReqSvrClient.h"
#include "XCMETHOD_PARAMS.h"

namespace {
using Ndr = ReqSvrClient::Ndr;

// The parameters of one call as its stub reads them: texts and records live
// in the arena until the call is answered.
class In {
public:
    explicit In(NdrReader& r) : m_r(r) {}
    const char* text() {
        char* t = nullptr;
        m_r.param([&] { Ndr::text(m_r, m_a, t); });
        return t;
    }
    // Turns a null text into an empty string, because a std::string must not be built from a null
    // pointer.
    std::string token() {
        const char* t = text();
        return t ? t : "";
    }
    int32_t i32() {
        int32_t v = 0;
        m_r.param([&] { v = m_r.i32(); });
        return v;
    }
    // An object-type id and an attribute id in one parameter.
    std::pair<int32_t, int32_t> typeAndAttr() {
        // Both values are read inside one param() call; two calls of i32() would read them as two
        // separate parameters.
        std::pair<int32_t, int32_t> v;
        m_r.param([&] {
            v.first = m_r.i32();
            v.second = m_r.i32();
        });
        return v;
    }
    tagSTRUCT_OBJID id() {
        tagSTRUCT_OBJID v{};
        m_r.param([&] { v = QELNotifyNdr::readObjId(m_r); });
        return v;
    }
    // Reads a record behind a pointer. The result stays null unless pointer() runs its callback,
    // so the service can tell an absent record from an empty one. The record belongs to the arena
    // and must not be released by the stub.
    template <class T, class F>
    T* optional(F&& read) {
        T* p = nullptr;
        m_r.param([&] {
            m_r.pointer([&] {
                p = m_a.alloc<T>(1);
                read(m_r, m_a, *p);
            });
        });
        return p;
    }
    // Reads a record that has no pointer in front of it. The value is returned by copy, but
    // whatever the read function puts into the arena is valid only as long as this In, so the In
    // must stay alive through the service call.
    template <class T, class F>
    T required(F&& read) {
        T v{};
        m_r.param([&] { read(m_r, m_a, v); });
        return v;
    }
    NdrReader& reader() { return m_r; }
    QELXmitArena& arena() { return m_a; }

private:
    NdrReader& m_r;
    QELXmitArena m_a{4096};
};

void text(NdrWriter& w, const char* s) { w.param([&] { w.uniqueString(s); }); }
// The result, and the reason of a call that was not carried out.
void result(NdrWriter& w, int r) {
    // The int result is narrowed to 16 bits on the wire, so new result codes must fit into that.
    w.param([&] { w.u16(static_cast<uint16_t>(r)); });
    const std::string& why = ReqSvrService::Reason();
    // A reason goes out only with a failure and only if there is one; otherwise a null string
    // takes its place, so the reply keeps the same layout either way.
    text(w, r != RET_OK && !why.empty() ? why.c_str() : nullptr);
}

// Writes an optional record and releases it.
template <class T, class F>
void optional(NdrWriter& w, T* p, F&& write) {
    // Takes ownership of p. The guard releases it when the function ends, also when writing
    // throws, so callers must not touch the record afterwards. A null p is written as a null
    // pointer.
    struct Release {
        T* p;
        ~Release() { QELXmit::release(p); }
    } release{p};
    w.param([&] { w.pointer(p != nullptr, [&] { write(w, *p); }); });
}
}  // namespace

RpcInterface ReqSvrInterface::make(ReqSvrService& s) {
    using Op = ReqSvrClient::Op;
    // Operation numbers are the indexes. A number without a stub keeps an empty entry, which the
    // wrapping loop at the end skips.
    std::vector<RpcOperation> ops(Op::OpCount);
    ops[Op::OpAlive] = [&s](NdrReader&, NdrWriter& out, RpcCallContext&) { result(out, s.Alive()); };
    ops[Op::OpLogin] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        const char* authority = in.text();
        const char* user = in.text();
        const char* password = in.text();
        const char* mc = in.text();
        const char* notify = in.text();
        int32_t level = 0;
        std::string message, token;
        int ret = s.Login(authority, user, password, mc, notify, level, message, token);
        // The out parameters are written whether or not the login succeeded, so the caller can
        // decode the reply before it knows the result. The message goes out as a string even when
        // empty, whereas an empty token goes out as null.
        out.param([&] { out.i32(level); });
        text(out, message.c_str());
        text(out, token.empty() ? nullptr : token.c_str());
        result(out, ret);
    };
    ops[Op::OpLogout] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        const char* user = in.text();
        const char* mc = in.text();
        const char* notify = in.text();
        result(out, s.Logout(token, user, mc, notify));
    };
    ops[Op::OpLoginAuthorities] = [&s](NdrReader&, NdrWriter& out, RpcCallContext&) {
        std::vector<std::string> names;
        int ret = s.LoginAuthorities(names);
        // The count and the names form one parameter, so they are written inside a single param()
        // call.
        out.param([&] {
            out.u32(static_cast<uint32_t>(names.size()));
            for (const auto& n : names) out.uniqueString(n.c_str());
        });
        result(out, ret);
    };
    ops[Op::OpFindObj] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagSTRUCT_OBJID id = in.id();
        tagLOB* lob = nullptr;
        int ret = s.FindObj(token, id, &lob);
        optional(out, lob, QELNotifyNdr::writeLob);
        result(out, ret);
    };
    ops[Op::OpCreateObj] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        const char* name = in.text();
        int32_t type = in.i32();
        // These three are null when the caller left them out, and they point into the arena of
        // `in`, which outlives the service call.
        auto* fields = in.optional<tagQELVFIELDV>(QELNotifyNdr::readVFieldV);
        auto* links = in.optional<tagLINKARGV>(Ndr::readLinkArgV);
        auto* context = in.optional<tagOBJID_CONTEXT>(Ndr::readContext);
        tagSTRUCT_OBJID newId{};
        int ret = s.CreateObj(token, name, type, fields, links, context, newId);
        // The id is written after a failure too; it is then all zero unless the service has set
        // it.
        out.param([&] { QELNotifyNdr::writeObjId(out, newId); });
        result(out, ret);
    };
    ops[Op::OpDeleteObj] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        result(out, s.DeleteObj(token, in.id()));
    };
    ops[Op::OpRenameObj] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagSTRUCT_OBJID id = in.id();
        // C++ leaves the order of evaluating arguments open, so an argument list may hold at most
        // one read. The token and the id are therefore read into locals first, and only the last
        // parameter is read in place. With two reads in the list, the name could be taken from the
        // bytes of the id.
        result(out, s.RenameObj(token, id, in.text()));
    };
    ops[Op::OpMoveObjTo] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagSTRUCT_OBJID id = in.id();
        tagSTRUCT_OBJID parent = in.id();
        result(out, s.MoveObjTo(token, id, parent, in.text()));
    };
    ops[Op::OpCopyObjTo] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagSTRUCT_OBJID id = in.id();
        tagSTRUCT_OBJID parent = in.id();
        const char* name = in.text();
        auto* context = in.optional<tagOBJID_CONTEXT>(Ndr::readContext);
        result(out, s.CopyObjTo(token, id, parent, name, context));
    };
    ops[Op::OpFindDescendents] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        // readObjId takes only the reader and returns the id, while optional() passes the reader,
        // the arena and the target; the lambda bridges the two.
        auto* start = in.optional<tagSTRUCT_OBJID>(
            [](NdrReader& rd, QELXmitArena&, tagSTRUCT_OBJID& id) { id = QELNotifyNdr::readObjId(rd); });
        auto* types = in.optional<tagOBJTYPEIDV>(Ndr::readTypeIdV);
        const char* pattern = in.text();
        r.param([&] {
            r.u32();  // depth and count limits: the whole subtree is searched
            r.u32();
        });
        tagOBJIDV* ids = nullptr;
        tagLOBLIST* objects = nullptr;
        int ret = s.FindDescendents(token, start, types, pattern, &ids, &objects);
        optional(out, ids, QELNotifyNdr::writeObjIdV);
        optional(out, objects, Ndr::writeLobList);
        result(out, ret);
    };
    // The common end of the replies that carry objects and links. It takes ownership of both lists
    // through optional(). Stubs capture it by value, because they are called after make() has
    // returned and this local is gone.
    auto objectsAndLinks = [](NdrWriter& out, tagLOBLIST* objects, tagLINKV* links, int ret) {
        optional(out, objects, Ndr::writeLobList);
        optional(out, links, QELNotifyNdr::writeLinkV);
        result(out, ret);
    };
    ops[Op::OpGetChildList] = [&s, objectsAndLinks](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagLOBLIST* objects = nullptr;
        tagLINKV* links = nullptr;
        int ret = s.GetChildList(token, in.id(), &objects, &links);
        objectsAndLinks(out, objects, links, ret);
    };
    ops[Op::OpGetChildLists] = [&s, objectsAndLinks](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagOBJIDV ids = in.required<tagOBJIDV>(QELNotifyNdr::readObjIdV);
        std::vector<ReqSvrService::ChildListPart> parts;
        tagLOBLIST* objects = nullptr;
        tagLINKV* links = nullptr;
        int ret = s.GetChildLists(token, ids, parts, &objects, &links);
        // A count followed by three 32-bit values for each part, all in one parameter: two parts
        // give 1 + 2 * 3 = 7 values. The result of a part takes 32 bits here, unlike the 16-bit
        // result of the whole call.
        out.param([&] {
            out.u32(static_cast<uint32_t>(parts.size()));
            for (const auto& p : parts) {
                out.u32(static_cast<uint32_t>(p.result));
                out.u32(p.objects);
                out.u32(p.links);
            }
        });
        objectsAndLinks(out, objects, links, ret);
    };
    ops[Op::OpCreateLink] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        result(out, s.CreateLink(token, in.required<tagLINK>(Ndr::readLink)));
    };
    ops[Op::OpDeleteLink] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        result(out, s.DeleteLink(token, in.required<tagLINK>(Ndr::readLink)));
    };
    ops[Op::OpFindLink] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        const char* type = in.text();
        tagSTRUCT_OBJID src = in.id();
        tagSTRUCT_OBJID dst = in.id();
        result(out, s.FindLink(token, type, src, dst));
    };
    ops[Op::OpFindLinks] = [&s, objectsAndLinks](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        const char* type = in.text();
        const char* src = in.text();
        const char* dst = in.text();
        tagLINKV* links = nullptr;
        int ret = s.FindLinks(token, type, src, dst, &links);
        // This call finds no objects, but the null list is still written, so the reply has the
        // same layout as that of GetChildList.
        objectsAndLinks(out, nullptr, links, ret);
    };
    ops[Op::OpFindObjAttrs] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagQELVFIELDV* fields = nullptr;
        int ret = s.FindObjAttrs(token, in.id(), &fields);
        optional(out, fields, QELNotifyNdr::writeVFieldV);
        result(out, ret);
    };
    ops[Op::OpFindObjAttr] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagSTRUCT_OBJID id = in.id();
        tagQELVARIANT* value = nullptr;
        int ret = s.FindObjAttr(token, id, in.i32(), &value);
        optional(out, value, QELNotifyNdr::writeVariant);
        result(out, ret);
    };
    ops[Op::OpSetObjAttr] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagSTRUCT_OBJID id = in.id();
        tagQELVFIELD field = in.required<tagQELVFIELD>(Ndr::readField);
        // The trailing number comes after the field in the stub, so the field has to be read into
        // a local before this call.
        result(out, s.SetObjAttr(token, id, field, in.i32()));
    };
    ops[Op::OpFindObjTypeAttr] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        auto [type, attr] = in.typeAndAttr();
        tagQELVARIANT* value = nullptr;
        int ret = s.FindObjTypeAttr(token, type, attr, &value);
        optional(out, value, QELNotifyNdr::writeVariant);
        result(out, ret);
    };
    ops[Op::OpSetObjTypeAttr] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        // The type is a parameter of its own here, unlike in FindObjTypeAttr, where the type and
        // the attribute share one.
        int32_t type = in.i32();
        tagQELVFIELD field = in.required<tagQELVFIELD>(Ndr::readField);
        result(out, s.SetObjTypeAttr(token, type, field, in.i32()));
    };
    ops[Op::OpFindObjTypeLinkVAttributeLinkV] = [&s, objectsAndLinks](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        auto [type, attr] = in.typeAndAttr();
        tagLINKV* links = nullptr;
        int ret = s.FindObjTypeLinkVAttributeLinkV(token, type, attr, &links);
        objectsAndLinks(out, nullptr, links, ret);
    };
    ops[Op::OpFindObjLinkVAttributeLinkV] = [&s, objectsAndLinks](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagSTRUCT_OBJID id = in.id();
        tagLOBLIST* objects = nullptr;
        tagLINKV* links = nullptr;
        int ret = s.FindObjLinkVAttributeLinkV(token, id, in.i32(), &objects, &links);
        objectsAndLinks(out, objects, links, ret);
    };
    ops[Op::OpQELIDToString] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        std::string t;
        int ret = s.QELIDToString(token, in.i32(), &t);
        // Null stands for a failed lookup. An id whose text is empty is still sent as an empty
        // string, so the two remain distinct.
        text(out, ret == RET_OK ? t.c_str() : nullptr);
        result(out, ret);
    };
    ops[Op::OpStringToQELID] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        uint32_t id = 0;
        int ret = s.StringToQELID(token, in.text(), id);
        out.param([&] { out.u32(id); });
        result(out, ret);
    };
    ops[Op::OpGetQELDBTable] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagQELDBTABLE* table = nullptr;
        int ret = s.GetQELDBTable(token, in.i32(), &table);
        // The table travels as a list of one parameter.
        tagMETHOD_PARAMS* wrapped = nullptr;
        // Without a table `wrapped` stays null and is written as such, so the caller gets no list
        // rather than a list with an empty parameter.
        if (table) {
            wrapped = new tagMETHOD_PARAMS{};
            wrapped->count = 1;
            wrapped->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
            wrapped->params[0].id = 1;
            wrapped->params[0].type = METHOD_PARAM_DBTABLE;
            // From here on the table is part of the wrapping list, and the stub hands only that
            // list to release(); releasing the table separately as well would risk freeing it
            // twice.
            wrapped->params[0].table = table;
        }
        out.param([&] { Ndr::writeParams(out, wrapped); });
        XCMETHOD_PARAMS::release(wrapped);
        result(out, ret);
    };
    ops[Op::OpInvokeObjectMethod] = [&s](NdrReader& r, NdrWriter& out, RpcCallContext&) {
        In in(r);
        std::string token = in.token();
        tagSTRUCT_OBJID id = in.id();
        int32_t method = in.i32();
        tagMETHOD_PARAMS* params = nullptr;
        // readParams gets the reader but no arena, so these parameters do not go away with `in`
        // and need a release of their own.
        r.param([&] { params = Ndr::readParams(r); });
        // The guard refers to the variable and releases the parameters when the stub ends,
        // including when the service or the writing of the reply throws.
        struct Release {
            tagMETHOD_PARAMS*& p;
            ~Release() { XCMETHOD_PARAMS::release(p); }
        } releaseIn{params};
        tagMETHOD_PARAMS* reply = nullptr;
        uint32_t status = 0;
        std::string message;
        int ret = s.InvokeObjectMethod(token, id, method, params, &reply, status, message);
        out.param([&] { Ndr::writeParams(out, reply); });
        XCMETHOD_PARAMS::release(reply);
        // The status and the message are what the method reported, apart from the result of the
        // call itself. Both are written even if the call failed, with status 0 and a null message
        // unless the service set them.
        out.param([&] { out.u32(status); });
        text(out, message.empty() ? nullptr : message.c_str());
        result(out, ret);
    };
    // A reason belongs to the call that gave it; an answer goes out once
    // everything it read is durable.
    for (RpcOperation& op : ops)
        if (op)
            op = [&s, inner = std::move(op)](NdrReader& r, NdrWriter& out, RpcCallContext& c) {
                ReqSvrService::ClearReason();
                ReqSvrStore::OneAnswer answer(s.store());
                inner(r, out, c);
            };
    return RpcInterface{ReqSvrClient::Interface(), "qelreqsvr", std::move(ops)};
}
