/*
 * Carries the request server's operations over RPC: an operation writes its parameters as NDR,
 * usually after a session token, and turns the reply into heap copies its caller owns. send makes
 * the exchange and receive decodes it; call runs one after the other, while the child lists send
 * on threads of their own and receive on the caller's. Login stores the token later calls send and
 * Logout drops it. A background link thread probes the server, and the link state it shares with
 * the calls under m_linkMutex lets them fail at once while the server is away.
 */
#include "ReqSvrClient.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "NdrConformantArray.h"
#include "NdrError.h"
#include "QELNotifyRecordsNdr.h"
#include "RpcStatus.h"
#include "XCMETHOD_PARAMS.h"

namespace {
// Heap copies of records read into an arena: what the caller receives.
char* copyText(const char* s) { return QELXmit::newText(s); }

// The assignment brings over the plain members but also the arena's linkType pointer, so that one
// is replaced by a heap copy at once. Left alone it would dangle when the arena goes at the end of
// receive.
void copyLink(const tagLINK& from, tagLINK& to) {
    to = from;
    to.linkType = copyText(from.linkType);
}

// Null stays null and an empty list stays a record with count 0, so the caller can still tell "no
// list sent" from "a list with nothing in it".
tagLINKV* copyLinkV(const tagLINKV* from) {
    if (!from) return nullptr;
    tagLINKV* v = QELXmit::alloc<tagLINKV>();
    v->count = from->count;
    if (from->count) v->links = QELXmit::alloc<tagLINK>(from->count);
    for (uint32_t i = 0; i < from->count; ++i) copyLink(from->links[i], v->links[i]);
    return v;
}

tagQELVFIELDV* copyFieldV(const tagQELVFIELDV* from) {
    if (!from) return nullptr;
    tagQELVFIELDV* v = QELXmit::alloc<tagQELVFIELDV>();
    v->count = from->count;
    if (from->count) v->fields = QELXmit::alloc<tagQELVFIELD>(from->count);
    for (uint32_t i = 0; i < from->count; ++i) {
        v->fields[i].attrID = from->fields[i].attrID;
        v->fields[i].value = QELXmit::copy(from->fields[i].value);
    }
    return v;
}

// After the plain assignment the name, the fields and both link lists still point into the arena,
// so each is replaced by a deep copy. A pointer member added to tagLOB needs its own copy here
// too.
void copyLob(const tagLOB& from, tagLOB& to) {
    to = from;
    to.name = copyText(from.name);
    to.fields = copyFieldV(from.fields);
    to.links = copyLinkV(from.links);
    to.parentLinks = copyLinkV(from.parentLinks);
}

tagLOBLIST* copyLobList(const tagLOBLIST& from) {
    tagLOBLIST* l = QELXmit::alloc<tagLOBLIST>();
    l->count = from.count;
    if (from.count) l->lobs = QELXmit::alloc<tagLOB>(from.count);
    for (uint32_t i = 0; i < from.count; ++i) copyLob(from.lobs[i], l->lobs[i]);
    return l;
}

// The ids are copied as raw bytes, since an id holds nothing that needs a copy of its own. An
// empty list allocates no array.
tagOBJIDV* copyObjIdV(const tagOBJIDV& from) {
    tagOBJIDV* v = QELXmit::alloc<tagOBJIDV>();
    v->count = from.count;
    if (from.count) {
        v->ids = QELXmit::alloc<tagSTRUCT_OBJID>(from.count);
        std::memcpy(v->ids, from.ids, sizeof(tagSTRUCT_OBJID) * from.count);
    }
    return v;
}

void writeText(NdrWriter& w, const char* s) { w.param([&] { w.uniqueString(s); }); }
// The id travels by value, so there is no null form for it: a null id is sent as the all-zero id
// and it is left to the server to answer for it.
void writeObjIdParam(NdrWriter& w, const tagSTRUCT_OBJID* id) {
    tagSTRUCT_OBJID zero{};
    w.param([&] { QELNotifyNdr::writeObjId(w, id ? *id : zero); });
}
}  // namespace

// ---------------------------------------------------------------- NDR forms

void ReqSvrClient::Ndr::text(NdrReader& r, QELXmitArena& a, char*& out) { QELNotifyNdr::readText(r, a, out); }

// The array's size goes ahead of the record, as NDR wants for a conformant structure, and the
// count is repeated inside it. Three objects give 3, reserved, 3, then the three records. A count
// without an array throws before anything is written.
void ReqSvrClient::Ndr::writeLobList(NdrWriter& w, const tagLOBLIST& l) {
    if (l.count && !l.lobs) throw NdrError("objects missing");
    w.u32(l.count);
    w.u32(l.reserved);
    w.u32(l.count);
    for (uint32_t i = 0; i < l.count; ++i) QELNotifyNdr::writeLob(w, l.lobs[i]);
}

// Puts the records in the arena, but the texts and lists they point to are still pending on
// return. The caller has to flush the reader before it uses or copies them.
void ReqSvrClient::Ndr::readLobList(NdrReader& r, QELXmitArena& a, tagLOBLIST& l) {
    uint32_t max = r.count(24);
    l.reserved = r.u32();
    l.count = r.u32();
    if (l.count != max) throw NdrError("count does not match the conformance");
    l.lobs = l.count ? a.alloc<tagLOB>(l.count) : nullptr;
    for (uint32_t i = 0; i < l.count; ++i) QELNotifyNdr::readLob(r, a, l.lobs[i]);
}

// Ids of 4 bytes without pointers, hence the empty second function: nothing follows the fixed
// part.
void ReqSvrClient::Ndr::writeTypeIdV(NdrWriter& w, const tagOBJTYPEIDV& v) {
    writeConformant(w, v.count, v.ids, 4, 0,
                    [](uint8_t* p, const int32_t& id) { NdrWriter::put32(p, static_cast<uint32_t>(id)); },
                    [](const int32_t&, auto&&) {});
}

void ReqSvrClient::Ndr::readTypeIdV(NdrReader& r, QELXmitArena& a, tagOBJTYPEIDV& v) {
    readConformant(r, a, 4, 0, v.count, v.ids,
                   [&r](const uint8_t* p, int32_t& id) { id = static_cast<int32_t>(r.get32(p)); },
                   [](const uint8_t*, int32_t&, auto&&) {});
}

// A link argument: the type's referent (0), the object (4), side (12) and
// flags (16).
void ReqSvrClient::Ndr::writeLinkArgV(NdrWriter& w, const tagLINKARGV& v) {
    // Each element has a fixed part of 20 bytes. The class number takes the two bytes at 8, which
    // leaves 10 and 11 as padding so that side starts on a multiple of 4. readLinkArgV uses the
    // same offsets, so both must change together.
    writeConformant(w, v.count, v.args, 20, 0,
        [&w](uint8_t* p, const tagLINKARG& x) {
            // A null type writes referent 0 and sends no text. The reader decides by this very
            // value whether a text follows, so a mismatch would shift everything read after it.
            NdrWriter::put32(p, x.linkType ? w.referent() : 0);
            NdrWriter::put32(p + 4, static_cast<uint32_t>(x.other.objNum));
            NdrWriter::put16(p + 8, static_cast<uint16_t>(x.other.classNum));
            NdrWriter::put32(p + 12, static_cast<uint32_t>(x.side));
            NdrWriter::put32(p + 16, static_cast<uint32_t>(x.flags));
        },
        [&w](const tagLINKARG& x, auto&& pointee) {
            // The text pointer is captured by value, so the body can still be written after this
            // function has returned.
            pointee(x.linkType, [&w, s = x.linkType] { w.stringBody(s); });
        });
}

void ReqSvrClient::Ndr::readLinkArgV(NdrReader& r, QELXmitArena& a, tagLINKARGV& v) {
    readConformant(r, a, 20, 0, v.count, v.args,
        [&r](const uint8_t* p, tagLINKARG& x) {
            // The casts back to signed types keep negative numbers whole: class -1 travels as
            // 65535 in 16 bits and is -1 again here.
            x.other = {static_cast<int32_t>(r.get32(p + 4)), static_cast<int16_t>(r.get16(p + 8))};
            x.side = static_cast<int32_t>(r.get32(p + 12));
            x.flags = static_cast<int32_t>(r.get32(p + 16));
        },
        [&r, &a](const uint8_t* p, tagLINKARG& x, auto&& pointee) {
            pointee(r.get32(p) != 0, [&r, &a, &x] {
                // The pointer is known to be there: read its text as a pointee.
                QELNotifyNdr::readTextBody(r, a, x.linkType);
            });
        });
}

// Binding, id and thread id go in this order from a 4-byte boundary. readContext aligns and reads
// the same way, so a change to one needs the other.
void ReqSvrClient::Ndr::writeContext(NdrWriter& w, const tagOBJID_CONTEXT& c) {
    w.align(4);
    w.uniqueString(c.binding);
    QELNotifyNdr::writeObjId(w, c.id);
    w.u32(c.threadID);
}

void ReqSvrClient::Ndr::readContext(NdrReader& r, QELXmitArena& a, tagOBJID_CONTEXT& c) {
    r.align(4);
    text(r, a, c.binding);
    c.id = QELNotifyNdr::readObjId(r);
    c.threadID = r.u32();
}

// A single link travels as a list of one, so it shares the list's wire form. The const_cast is
// there because the list's member is a plain pointer.
void ReqSvrClient::Ndr::writeLink(NdrWriter& w, const tagLINK& l) {
    tagLINKV one{1, const_cast<tagLINK*>(&l)};
    QELNotifyNdr::writeLinkV(w, one);
}

void ReqSvrClient::Ndr::readLink(NdrReader& r, QELXmitArena& a, tagLINK& l) {
    tagLINKV one{};
    QELNotifyNdr::readLinkV(r, a, one);
    r.flush();  // the text of the link type
    if (one.count != 1) throw NdrError("one link expected");
    // A shallow copy, which is why it comes after the flush that fills in the type's text, and
    // after the count check, since an empty list has no first link. The text stays in the arena
    // and lives no longer than it does.
    l = one.links[0];
}

void ReqSvrClient::Ndr::writeField(NdrWriter& w, const tagQELVFIELD& f) {
    tagQELVFIELDV one{1, const_cast<tagQELVFIELD*>(&f)};
    QELNotifyNdr::writeVFieldV(w, one);
}

void ReqSvrClient::Ndr::readField(NdrReader& r, QELXmitArena& a, tagQELVFIELD& f) {
    tagQELVFIELDV one{};
    QELNotifyNdr::readVFieldV(r, a, one);
    r.flush();  // the value
    if (one.count != 1) throw NdrError("one field expected");
    f = one.fields[0];
}

// The parameters are encoded by XCMETHOD_PARAMS and sent as a byte array: 37 encoded bytes give
// 37, 37, then the bytes. Null parameters go as length 0, which readParams turns back into null. A
// failed encoding throws, and send then ends the call without asking the server.
void ReqSvrClient::Ndr::writeParams(NdrWriter& w, const tagMETHOD_PARAMS* p) {
    std::vector<uint8_t> bytes;
    if (p && !XCMETHOD_PARAMS(p).encode(bytes)) throw NdrError("parameters do not encode");
    w.u32(static_cast<uint32_t>(bytes.size()));
    w.u32(static_cast<uint32_t>(bytes.size()));
    w.bytes(bytes.data(), bytes.size());
}

// Unlike the other readers this one returns a heap record, not an arena one: detach passes it to
// the caller, who frees it with XCMETHOD_PARAMS::release. The size and the count have to agree
// before the bytes are taken.
tagMETHOD_PARAMS* ReqSvrClient::Ndr::readParams(NdrReader& r) {
    uint32_t max = r.count(1);
    uint32_t n = r.u32();
    if (n != max) throw NdrError("count does not match the conformance");
    const uint8_t* p = r.take(n);
    if (n == 0) return nullptr;
    XCMETHOD_PARAMS decoded(p, n);
    if (!decoded.valid()) throw NdrError("parameters do not decode");
    return decoded.detach();
}

// ---------------------------------------------------------------- client

thread_local QELString ReqSvrClient::t_lastReason;
// Set by runLink to its own client. It lets the link thread's calls, such as those a hook makes,
// through while the link is marked down. A pointer rather than a flag, because the link thread of
// one client calling another client is an ordinary caller there.
thread_local const ReqSvrClient* ReqSvrClient::t_linkThreadOf = nullptr;
// Set by receive along with the reason, per thread, so that threads sharing a client do not
// overwrite each other's outcome. It has to be asked on the thread that made the call, before that
// thread's next one.
thread_local bool ReqSvrClient::t_lastUnreached = false;

namespace {
const QELString kUnreachable = "The request server cannot be reached: ";
}

const RpcSyntaxId& ReqSvrClient::Interface() {
    static const RpcSyntaxId id{RpcUuid::fromString("5e1a7c20-4b1d-4f0e-9c3a-7d2f10a3b6c1"), 1, 0};
    return id;
}

ReqSvrClient::ReqSvrClient(const char* clientId, const char* host, const char* protocol, int showMsgBox,
                           uint32_t waitTime, uint32_t maxRetries)
    : QELRPCClient(Interface(), clientId, host, protocol, showMsgBox, waitTime, maxRetries) {}

// The link thread uses this object's members and its AbandonCall, so it is ended here while they
// still exist. Destroying a std::thread that is still joinable would end the process.
ReqSvrClient::~ReqSvrClient() { stopLink(); }

QELString ReqSvrClient::DefaultEndpoint(const QELString& protseq) const {
    if (protseq == "ncacn_ip_tcp") return kDefaultTcpEndpoint;
    return "veltrix-reqsvr";
}

void ReqSvrClient::Free(void* p) { QELXmit::freeBytes(p); }

// The texts go first, then the array that holds them, then the record, as each step needs the
// pointer kept in the next. Null is accepted.
void ReqSvrClient::FreeStringV(tagQELSTRINGV* v) {
    if (!v) return;
    for (uint32_t i = 0; i < v->count; ++i) QELXmit::freeBytes(v->texts[i]);
    QELXmit::freeBytes(v->texts);
    QELXmit::freeBytes(v);
}

// Leaves its outcome in x and touches none of the thread-local results, so the child lists can run
// it on other threads and leave the reporting to receive. A standard exception from encoding or
// calling becomes ProtocolViolation with a reason and does not leave this function.
template <class Write>
void ReqSvrClient::send(Op op, bool session, Write&& write, Exchange& x, bool aside, unsigned lane) {
    // Counts the changing operations before it is known whether they go through. One turned away
    // below because the link is down counts as well, so this is a number of attempts, not of
    // changes made.
    switch (op) {
    case OpCreateObj: case OpDeleteObj: case OpRenameObj: case OpMoveObjTo: case OpCopyObjTo: case OpCreateLink:
    case OpDeleteLink: case OpSetObjAttr: case OpSetObjTypeAttr: case OpInvokeObjectMethod:
        ++m_changesAsked;
        break;
    default:
        break;
    }
    // While the link is down the call ends here without a connection attempt. CommFailure makes
    // receive report it like a server that did not answer.
    if (linkDown(&x.failure)) {
        x.status = RpcStatus::CommFailure;
        return;
    }
    try {
        NdrWriter in;
        if (session) {
            std::string token;
            {
                // The token is copied and the lock let go before the exchange, so a Login or
                // Logout on another thread does not wait for the network.
                std::lock_guard lock(m_tokenMutex);
                token = m_token;
            }
            writeText(in, token.c_str());
        }
        write(in);
        x.status = aside ? CallAside(op, in, x.reply, lane) : Call(op, in, x.reply);
        if (x.status != RpcStatus::Ok)
            x.failure = kUnreachable + (aside ? LastAsideError(lane) : LastError());
        // These two mean that no answer came, so the link is marked down for all threads. Another
        // failure, such as an operation number the server does not know, comes from a server that
        // did answer and leaves the link up.
        if (x.status == RpcStatus::CommFailure || x.status == RpcStatus::CallTimeout) linkLost(x.failure);
    } catch (const std::exception& e) {
        x.status = RpcStatus::ProtocolViolation;
        x.failure = QELString("The request server cannot be asked: ") + e.what();
    }
}

// Sends the session token (when the call needs one) and the parameters,
// reads the out parameters and the result. A call that does not go through,
// or whose reply does not decode, answers QEL_RET_FAILED.
// The server's reason for a call it did not carry out follows the result.
template <class Write, class Read>
tagQEL_RET ReqSvrClient::call(Op op, bool session, Write&& write, Read&& read, uint32_t* status) {
    Exchange x;
    send(op, session, write, x);
    if (status) *status = x.status;
    return receive(x, read);
}

// Sets the calling thread's reason and unreached flag, so it has to run on the thread that will
// ask for them. The arena ends with this function: read must copy to the heap whatever outlives
// it. If decoding fails part way, what read already copied remains in its caller's variables, and
// many operations hand it out even then, so callers free the outputs whatever the result.
template <class Read>
tagQEL_RET ReqSvrClient::receive(const Exchange& x, Read&& read) {
    t_lastReason.clear();
    t_lastUnreached = x.status == RpcStatus::CommFailure || x.status == RpcStatus::CallTimeout;
    if (x.status != RpcStatus::Ok) {
        t_lastReason = x.failure;
        return QEL_RET_FAILED;
    }
    try {
        NdrReader out = x.reply.reader();
        QELXmitArena arena(4096);
        read(out, arena);
        uint16_t ret = 0;
        out.param([&] { ret = out.u16(); });
        // The reason is optional: a reply may end right after the result. One that comes with a
        // success is read but not kept.
        if (out.remaining() > 0) {
            char* reason = nullptr;
            out.param([&] { Ndr::text(out, arena, reason); });
            if (reason && ret != QEL_RET_SUCCESS) t_lastReason = reason;
        }
        return static_cast<tagQEL_RET>(ret);
    } catch (const std::exception& e) {
        t_lastReason = QELString("The request server's answer cannot be read: ") + e.what();
        return QEL_RET_FAILED;
    }
}

QELString ReqSvrClient::LastReason() { return t_lastReason; }

bool ReqSvrClient::LastCallUnreached() { return t_lastUnreached; }

// Tells whether a token is held here, not whether the server still accepts it.
bool ReqSvrClient::LoggedIn() const {
    std::lock_guard lock(m_tokenMutex);
    return !m_token.empty();
}

// ---------------------------------------------------------------- the link

bool ReqSvrClient::LinkUp() const {
    std::lock_guard lock(m_linkMutex);
    return !m_linkDown;
}

// Can be called again to replace the hook. The link thread takes a copy of the hook at each pass,
// so a call of the old one already under way is finished with the old one.
void ReqSvrClient::KeepLink(LinkHook hook) {
    std::lock_guard lock(m_linkMutex);
    m_linkHook = std::move(hook);
    m_linkWatch = true;
    if (!m_linkThread.joinable()) m_linkThread = std::thread([this] { runLink(); });
    m_linkWake.notify_all();
}

// send asks this before each exchange. True means the call fails now, with the reason filled in.
// It is not kept for later: at most it sets off a new round of attempts, from which a later call
// may benefit.
bool ReqSvrClient::linkDown(QELString* reason) {
    if (t_linkThreadOf == this) return false;
    std::lock_guard lock(m_linkMutex);
    if (!m_linkDown) return false;
    *reason = m_linkReason;
    if (!m_linkRound) {
        // The last round gave up: this call starts another.
        m_linkRound = true;
        m_linkWake.notify_all();
    }
    return true;
}

// The first report wins: when several calls fail together, the later ones find the link already
// down and leave its reason alone. The stop flag is tested so that no new thread is started while
// stopLink is ending the old one. The thread is made here if KeepLink has not made it.
void ReqSvrClient::linkLost(const QELString& reason) {
    if (t_linkThreadOf == this) return;  // the link thread judges its own calls
    std::lock_guard lock(m_linkMutex);
    if (m_linkDown || m_linkStop) return;
    m_linkDown = true;
    m_linkRound = true;
    m_linkReason = reason;
    if (!m_linkThread.joinable()) m_linkThread = std::thread([this] { runLink(); });
    m_linkWake.notify_all();
}

bool ReqSvrClient::AbandonCall(int waitedMs) {
    // The link thread's own calls (a session opened anew) wait their time.
    if (t_linkThreadOf == this) return false;
    std::lock_guard lock(m_linkMutex);
    // A server that stopped answering the probes will not answer this call.
    if (m_linkDown) return true;
    // No probe since the call has waited a while: one now, so that a server
    // that took the call and hangs is known within seconds.
    const auto now = std::chrono::steady_clock::now();
    // Asks for a probe when the last one began before this call had waited kProbeWhenWaitingMs.
    // Were that 2000, a call that has waited 5000 ms would ask if the last probe began more than
    // 3000 ms ago. The wait is compared first, so the subtraction cannot go negative, and
    // m_probeSoon keeps the repeated questions of one wait from asking again.
    if (m_linkWatch && waitedMs >= kProbeWhenWaitingMs &&
        m_lastProbe < now - std::chrono::milliseconds(waitedMs - kProbeWhenWaitingMs) && !m_probeSoon) {
        m_probeSoon = true;
        m_linkWake.notify_all();
    }
    return false;
}

// The flag is set under the lock so that a thread about to wait cannot miss it, and the lock is
// released before the join because the link thread needs it to leave its loop. A probe or hook
// under way is finished first, so this can take that long. It must not run on the link thread, for
// instance by destroying the client inside a hook, as a thread cannot join itself.
void ReqSvrClient::stopLink() {
    {
        std::lock_guard lock(m_linkMutex);
        m_linkStop = true;
        m_linkWake.notify_all();
    }
    if (m_linkThread.joinable()) m_linkThread.join();
}

// Uses a connection of its own and goes past call and send, so it needs no token, is not stopped
// by the link being down and does not wait behind a long call. The handle is used by the link
// thread alone, hence without a lock.
uint32_t ReqSvrClient::probe(bool& newConnection) {
    newConnection = false;
    if (!m_probe) {
        // Bounded as a call of the calling thread is: one attempt, and an
        // answer within the wait time (a little more when that is short).
        RpcClientOptions o;
        // The cap keeps a huge wait time from turning negative as an int. A wait time of 3000
        // gives 3000 for both limits; 500 gives 500 to connect but 2000 for the answer. The
        // retries are 0 because runLink does the repeating.
        o.waitTimeMs = static_cast<int>(std::min<uint32_t>(WaitTime(), 60000));
        o.maxRetries = 0;
        o.callTimeoutMs = std::max(o.waitTimeMs, 2000);
        m_probe = std::make_unique<RpcBindingHandle>(BindingString(), Interface(), o);
    }
    NdrWriter in;
    RpcReply out;
    const uint32_t st = m_probe->Call(OpAlive, in, out);
    if (st != RpcStatus::Ok) return st;
    // Compares the handle's connection count with that of the last successful probe. The first
    // success finds 0 stored and does not count as new; a later rise from 1 to 2 does. Failed
    // probes return before this, so a reconnection after them is still noticed.
    const uint64_t made = m_probe->Connections();
    newConnection = m_probeConnections != 0 && made != m_probeConnections;
    m_probeConnections = made;
    return st;
}

// Runs the link as two states, up (probe every pause) and down (tell the hook once, then try in
// rounds). The lock is held except around probes and hook calls: these may last seconds, other
// threads need the link state meanwhile, and a hook may call LinkUp, which takes the same lock.
// After each unlocked stretch the state has to be looked at afresh.
void ReqSvrClient::runLink() {
    t_linkThreadOf = this;
    // The floor of 10 ms keeps a wait time of 0 from making the loop spin. The wait comes before
    // each attempt, so a wait time of 3000 with 5 retries gives a failing round of five attempts
    // lasting at least 15 s. No retries still means one attempt, and 0xFFFFFFFF at the shortest
    // pause lasts over a year.
    const auto pause = std::chrono::milliseconds(std::max<uint32_t>(WaitTime(), 10));
    const uint64_t attemptsPerRound = MaxRetries() ? MaxRetries() : 1;
    uint64_t attempts = 0;
    bool toldLost = false;
    std::unique_lock lock(m_linkMutex);
    // Makes a wait condition that ends on the stop flag or the given one. The flag is held by
    // reference, so it must outlive the wait and, when shared, change under m_linkMutex.
    auto stopOr = [this](bool& flag) { return [this, &flag] { return m_linkStop || flag; }; };
    while (!m_linkStop) {
        LinkHook hook = m_linkHook;
        if (!m_linkDown) {
            // Up: a watched link is probed every pause.
            if (!m_linkWatch) {
                m_linkWake.wait(lock, stopOr(m_linkDown));
                continue;
            }
            // A call that waits long asks for a probe before its turn.
            m_linkWake.wait_for(lock, pause, [this] { return m_linkStop || m_linkDown || m_probeSoon; });
            if (m_linkStop || m_linkDown) continue;
            // Cleared before the probe starts, so a call that goes on waiting can ask for another
            // one afterwards. The time taken is that of the probe's start, which AbandonCall
            // compares with.
            m_probeSoon = false;
            m_lastProbe = std::chrono::steady_clock::now();
            lock.unlock();
            bool fresh = false;
            // With the link up, the hook is called when a probe succeeds on a new connection. If
            // it answers false, the link counts as down although the server replied.
            const uint32_t st = probe(fresh);
            // A server met on a new connection may have been started anew.
            const bool back = st != RpcStatus::Ok || !fresh || !hook || hook(LinkEvent::Back, {});
            const QELString why = kUnreachable + m_probe->LastError();
            lock.lock();
            // A call on another thread may have marked the link down while the lock was released;
            // its reason is then kept.
            if ((st != RpcStatus::Ok || !back) && !m_linkDown) {
                m_linkDown = true;
                m_linkRound = true;
                m_linkReason = why;
            }
            continue;
        }
        // The hook hears of a loss once per outage and before the first attempt. The loop then
        // starts over, as a stop may have come while the lock was released.
        if (!toldLost) {
            toldLost = true;
            attempts = 0;
            const QELString why = m_linkReason;
            lock.unlock();
            if (hook) hook(LinkEvent::Lost, why);
            lock.lock();
            continue;
        }
        if (!m_linkRound) {
            // The round gave up; a call starts the next one.
            m_linkWake.wait(lock, stopOr(m_linkRound));
            attempts = 0;
            continue;
        }
        // A flag that stays false, so this pause can be cut short by a stop and by nothing else.
        bool never = false;
        if (m_linkWake.wait_for(lock, pause, stopOr(never))) break;
        lock.unlock();
        bool fresh = false;
        const uint32_t st = probe(fresh);
        // An answering server is not enough: the link stays down until the hook agrees, and a
        // refusal counts as a failed attempt. The hook's own calls pass because of t_linkThreadOf,
        // while new calls of other threads keep failing until it is done, so none slips in before,
        // say, a new login.
        const bool back = st == RpcStatus::Ok && (!hook || hook(LinkEvent::Back, {}));
        const QELString why = st == RpcStatus::Ok ? QELString() : kUnreachable + m_probe->LastError();
        lock.lock();
        if (back) {
            m_linkDown = false;
            m_linkRound = false;
            m_linkReason.clear();
            toldLost = false;
        } else {
            // When the probe succeeded but the hook refused there is no new reason, and the
            // earlier one stays.
            if (!why.empty()) m_linkReason = why;
            if (++attempts >= attemptsPerRound) m_linkRound = false;
        }
    }
}

namespace {
// For operations whose reply holds no out parameters, just the result and perhaps a reason.
auto noOut = [](NdrReader&, QELXmitArena&) {};
}

tagQEL_RET ReqSvrClient::Alive() {
    return call(OpAlive, false, [](NdrWriter&) {}, noOut);
}

// The token is held locally and stored after a success, so a failed login leaves an earlier
// session's token in place. Level and message are handed out in either case, as 0 and null when no
// reply was read; the caller frees the message with Free.
tagQEL_RET ReqSvrClient::Login(const char* authority, const char* user, const char* password,
                               const char* multicasterBinding, const char* notifyBinding, int32_t* level,
                               char** message, void*) {
    std::string token;
    char* msg = nullptr;
    int32_t lvl = 0;
    tagQEL_RET r = call(
        OpLogin, false,
        [&](NdrWriter& w) {
            for (const char* s : {authority, user, password, multicasterBinding, notifyBinding}) writeText(w, s);
        },
        [&](NdrReader& rd, QELXmitArena& a) {
            rd.param([&] { lvl = rd.i32(); });
            char* m = nullptr;
            rd.param([&] { Ndr::text(rd, a, m); });
            msg = copyText(m);
            rd.param([&] { rd.uniqueString(token); });
        });
    if (level) *level = lvl;
    if (message) *message = msg;
    else Free(msg);
    if (r == QEL_RET_SUCCESS) {
        std::lock_guard lock(m_tokenMutex);
        m_token = token;
    }
    return r;
}

// The token is dropped whatever the server answered, so LoggedIn is false afterwards even if the
// server was away. The lock is taken after the call because send locks the same mutex, which is
// not recursive.
tagQEL_RET ReqSvrClient::Logout(const char* user, const char* multicasterBinding, const char* notifyBinding) {
    tagQEL_RET r = call(
        OpLogout, true,
        [&](NdrWriter& w) {
            for (const char* s : {user, multicasterBinding, notifyBinding}) writeText(w, s);
        },
        noOut);
    std::lock_guard lock(m_tokenMutex);
    m_token.clear();
    return r;
}

tagQEL_RET ReqSvrClient::LoginAuthorities(tagQELSTRINGV** authorities) {
    tagQELSTRINGV* v = QELXmit::alloc<tagQELSTRINGV>();
    tagQEL_RET r = call(OpLoginAuthorities, false, [](NdrWriter&) {}, [&](NdrReader& rd, QELXmitArena& a) {
        std::vector<char*> texts;
        rd.param([&] {
            uint32_t n = rd.count(4);
            // Sized once before the reads, so the slots the texts are read into do not move.
            texts.assign(n, nullptr);
            for (uint32_t i = 0; i < n; ++i) Ndr::text(rd, a, texts[i]);
        });
        // Copied after the whole parameter has been read, when the pointers in texts have been
        // filled in.
        v->texts = QELXmit::alloc<char*>(texts.size());
        v->count = static_cast<uint32_t>(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) v->texts[i] = copyText(texts[i]);
    });
    // On failure the caller gets null, not a partial list. FreeStringV looks at the count even
    // when no reply came, so this counts on alloc returning zeroed records.
    if (r != QEL_RET_SUCCESS || !authorities) {
        FreeStringV(v);
        v = nullptr;
    }
    if (authorities) *authorities = v;
    return r;
}

tagQEL_RET ReqSvrClient::FindObj(const tagSTRUCT_OBJID* id, tagLOB** lob) {
    tagLOB* out = nullptr;
    tagQEL_RET r = call(OpFindObj, true, [&](NdrWriter& w) { writeObjIdParam(w, id); },
                        [&](NdrReader& rd, QELXmitArena& a) {
                            rd.param([&] {
                                // The order matters: the record is read into the arena, the flush
                                // fills in what it points to, and then the deep copy is made.
                                // Copying before the flush would follow pointers not yet set. If
                                // the server sends a null pointer, out stays null.
                                rd.pointer([&] {
                                    tagLOB tmp{};
                                    QELNotifyNdr::readLob(rd, a, tmp);
                                    rd.flush();
                                    out = QELXmit::alloc<tagLOB>();
                                    copyLob(tmp, *out);
                                });
                            });
                        });
    if (lob) *lob = out;
    else QELXmit::release(out);
    return r;
}

// Fields, links and context may be null: each is sent as an optional pointer and dereferenced in
// its body function. The new id is stored before the result is read, so it can be set on a refused
// call too and means something only after a success; without a reply it is left untouched.
tagQEL_RET ReqSvrClient::CreateObj(const char* name, int32_t objTypeID, const tagQELVFIELDV* fields,
                                   const tagLINKARGV* links, const tagOBJID_CONTEXT* context, tagSTRUCT_OBJID* newId) {
    return call(
        OpCreateObj, true,
        [&](NdrWriter& w) {
            writeText(w, name);
            w.param([&] { w.i32(objTypeID); });
            w.param([&] { w.pointer(fields, [&] { QELNotifyNdr::writeVFieldV(w, *fields); }); });
            w.param([&] { w.pointer(links, [&] { Ndr::writeLinkArgV(w, *links); }); });
            w.param([&] { w.pointer(context, [&] { Ndr::writeContext(w, *context); }); });
        },
        [&](NdrReader& rd, QELXmitArena&) {
            rd.param([&] {
                tagSTRUCT_OBJID id = QELNotifyNdr::readObjId(rd);
                if (newId) *newId = id;
            });
        });
}

tagQEL_RET ReqSvrClient::DeleteObj(const tagSTRUCT_OBJID* id) {
    return call(OpDeleteObj, true, [&](NdrWriter& w) { writeObjIdParam(w, id); }, noOut);
}

tagQEL_RET ReqSvrClient::RenameObj(const tagSTRUCT_OBJID* id, const char* name) {
    return call(OpRenameObj, true, [&](NdrWriter& w) {
        writeObjIdParam(w, id);
        writeText(w, name);
    }, noOut);
}

tagQEL_RET ReqSvrClient::MoveObjTo(const tagSTRUCT_OBJID* id, const tagSTRUCT_OBJID* parent, const char* name) {
    return call(OpMoveObjTo, true, [&](NdrWriter& w) {
        writeObjIdParam(w, id);
        writeObjIdParam(w, parent);
        writeText(w, name);
    }, noOut);
}

tagQEL_RET ReqSvrClient::CopyObjTo(const tagSTRUCT_OBJID* id, const tagSTRUCT_OBJID* parent, const char* name,
                                   const tagOBJID_CONTEXT* context) {
    return call(OpCopyObjTo, true, [&](NdrWriter& w) {
        writeObjIdParam(w, id);
        writeObjIdParam(w, parent);
        writeText(w, name);
        w.param([&] { w.pointer(context, [&] { Ndr::writeContext(w, *context); }); });
    }, noOut);
}

// The start is sent as an optional pointer, so null reaches the server as null and not as the zero
// id writeObjIdParam would send. Depth and count share one parameter. The ids and the objects come
// back independently, and either may be null.
tagQEL_RET ReqSvrClient::FindDescendents(const tagSTRUCT_OBJID* start, const tagOBJTYPEIDV* types,
                                         const char* pattern, tagOBJIDV** ids, tagLOBLIST** objects, uint32_t maxDepth,
                                         uint32_t maxCount) {
    tagOBJIDV* outIds = nullptr;
    tagLOBLIST* outObjs = nullptr;
    tagQEL_RET r = call(
        OpFindDescendents, true,
        [&](NdrWriter& w) {
            w.param([&] { w.pointer(start, [&] { QELNotifyNdr::writeObjId(w, *start); }); });
            w.param([&] { w.pointer(types, [&] { Ndr::writeTypeIdV(w, *types); }); });
            writeText(w, pattern);
            w.param([&] {
                w.u32(maxDepth);
                w.u32(maxCount);
            });
        },
        [&](NdrReader& rd, QELXmitArena& a) {
            rd.param([&] {
                rd.pointer([&] {
                    tagOBJIDV tmp{};
                    // No flush is needed before this copy, unlike for the objects below, because
                    // ids point to nothing.
                    QELNotifyNdr::readObjIdV(rd, a, tmp);
                    outIds = copyObjIdV(tmp);
                });
            });
            rd.param([&] {
                rd.pointer([&] {
                    tagLOBLIST tmp{};
                    Ndr::readLobList(rd, a, tmp);
                    rd.flush();
                    outObjs = copyLobList(tmp);
                });
            });
        });
    if (ids) *ids = outIds;
    else QELXmit::release(outIds);
    if (objects) *objects = outObjs;
    else QELXmit::release(outObjs);
    return r;
}

namespace {
// Reads an optional object list and an optional link list, copied to the heap.
void readObjectsAndLinks(NdrReader& rd, QELXmitArena& a, tagLOBLIST*& objs, tagLINKV*& links) {
    // Each list goes into the caller's variable as soon as it is copied. If the links then fail to
    // decode, the objects are still reachable there and get handed out or released, not lost.
    rd.param([&] {
        rd.pointer([&] {
            tagLOBLIST tmp{};
            ReqSvrClient::Ndr::readLobList(rd, a, tmp);
            rd.flush();
            objs = copyLobList(tmp);
        });
    });
    rd.param([&] {
        rd.pointer([&] {
            tagLINKV tmp{};
            QELNotifyNdr::readLinkV(rd, a, tmp);
            rd.flush();
            links = copyLinkV(&tmp);
        });
    });
}

// Passes ownership to the caller, or frees the value when the caller did not ask for it.
template <class T>
void handOut(T* value, T** out) {
    if (out) *out = value;
    else QELXmit::release(value);
}
}  // namespace

tagQEL_RET ReqSvrClient::GetChildList(const tagSTRUCT_OBJID* id, tagLOBLIST** objects, tagLINKV** links) {
    tagLOBLIST* objs = nullptr;
    tagLINKV* ls = nullptr;
    tagQEL_RET r = call(OpGetChildList, true, [&](NdrWriter& w) { writeObjIdParam(w, id); },
                        [&](NdrReader& rd, QELXmitArena& a) { readObjectsAndLinks(rd, a, objs, ls); });
    handOut(objs, objects);
    handOut(ls, links);
    return r;
}

// Splits the ids into exchanges and asks for them at once on background threads. The first
// exchange is a quarter of the others so that its answer comes early. The ids are copied, so the
// caller's list may go, but the client must outlive this object. With no ids there is still one
// exchange, an empty one.
ReqSvrClient::ChildListsAnswer::ChildListsAnswer(ReqSvrClient& client, const tagOBJIDV& ids, uint32_t perExchange,
                                                 unsigned lanesAsked)
    : m_ids(ids.ids, ids.ids + ids.count) {
    const uint32_t step = std::clamp<uint32_t>(perExchange, 1, kMaxChildLists);
    m_first = std::min(ids.count, std::max<uint32_t>(1, step / 4));
    m_step = step;
    // The remainder after the first exchange, rounded up: 1000 ids at 400 per exchange give a
    // first one of 100 and 1 + (900 + 399) / 400 = 4 in all. Both arrays get their final size
    // before the threads start, as the threads hold on to their elements.
    m_answers.resize(1 + (ids.count - m_first + step - 1) / step);
    m_received.assign(m_answers.size(), false);
    // No more lanes than exchanges or connections, and at least one. With two lanes and four
    // exchanges, lane 0 asks for 0 and 2 and lane 1 for 1 and 3, each lane one after the other on
    // its own connection.
    const uint32_t lanes =
        std::clamp<uint32_t>(std::min<uint32_t>(lanesAsked, static_cast<uint32_t>(m_answers.size())), 1, kAsideLanes);
    for (uint32_t lane = 0; lane < lanes; ++lane)
        m_askers[lane] = std::thread([this, &client, lane, lanes] {
            for (uint32_t k = lane; k < m_answers.size(); k += lanes) {
                bool ask = !m_stop;
                if (ask) {
                    std::lock_guard lock(m_mutex);
                    // m_failed is the lowest exchange that failed. Later ones are skipped because
                    // ReceiveChildLists stops there anyway; earlier ones are still asked for, as
                    // their answers will be used.
                    ask = k < m_failed;  // none after one that did not go through
                }
                if (ask) {
                    const uint32_t from = startOf(k);
                    const tagOBJIDV some{startOf(k + 1) - from, m_ids.empty() ? nullptr : m_ids.data() + from};
                    // Aside: the calls of the caller's thread meanwhile do not wait for these.
                    client.send(OpGetChildLists, true,
                                [&](NdrWriter& w) { w.param([&] { QELNotifyNdr::writeObjIdV(w, some); }); },
                                m_answers[k], true, lane);
                } else {
                    // A skipped exchange gets a failure and is marked received all the same;
                    // otherwise answer would wait for it for ever.
                    m_answers[k].status = RpcStatus::CommFailure;
                    m_answers[k].failure = "An earlier exchange of the child lists did not go through.";
                }
                // Setting the mark under the lock is what makes the finished answer visible to the
                // thread waiting in answer.
                std::lock_guard lock(m_mutex);
                m_received[k] = true;
                if (m_answers[k].status != RpcStatus::Ok) m_failed = std::min(m_failed, k);
                m_answered.notify_all();
            }
        });
}

// The threads use this object's members, so they are joined before those go. The stop flag is
// looked at before each exchange: one already under way is waited for, the rest are skipped.
ReqSvrClient::ChildListsAnswer::~ChildListsAnswer() {
    m_stop = true;
    for (std::thread& asker : m_askers)
        if (asker.joinable()) asker.join();
}

// The first id of exchange k, cut off at the number of ids, so that the difference to the next
// start is the size of the exchange even for the last. For 1000 ids with a first of 100 and steps
// of 400 the starts are 0, 100, 500, 900 and 1000, the last exchange having 100.
uint32_t ReqSvrClient::ChildListsAnswer::startOf(uint32_t k) const {
    const uint32_t count = static_cast<uint32_t>(m_ids.size());
    return std::min(count, k == 0 ? 0 : m_first + (k - 1) * m_step);
}

// The reference is used after the lock is released. That works because the asking thread does not
// touch an answer again once it has marked it received.
ReqSvrClient::Exchange& ReqSvrClient::ChildListsAnswer::answer(uint32_t k) {
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [&] { return m_received[k]; });
    return m_answers[k];
}

tagQEL_RET ReqSvrClient::GetChildLists(const tagOBJIDV* ids, const ChildListFn& each, uint32_t perExchange,
                                       unsigned lanes) {
    std::unique_ptr<ChildListsAnswer> answer = AskChildLists(ids, perExchange, lanes);
    return answer ? ReceiveChildLists(*answer, each) : QEL_RET_FAILED;
}

// Returns as soon as the exchanges are under way, so the caller can work on until
// ReceiveChildLists. Null means nothing was asked, with the reason set for this thread.
std::unique_ptr<ReqSvrClient::ChildListsAnswer> ReqSvrClient::AskChildLists(const tagOBJIDV* ids,
                                                                           uint32_t perExchange, unsigned lanes) {
    if (!ids || ids->count > kMaxChildLists || (ids->count && !ids->ids)) {
        t_lastReason = "At most " + std::to_string(kMaxChildLists) + " child lists are asked for at once.";
        return nullptr;
    }
    // Once the server has rejected the operation number, this client does not spend another
    // exchange on finding out.
    if (m_noChildLists) {
        t_lastReason = "The request server does not read many child lists at once.";
        return nullptr;
    }
    return std::make_unique<ChildListsAnswer>(*this, *ids, perExchange, lanes);
}

// Takes the answers in the order of the ids, whatever order they arrive in, and runs each on the
// calling thread. It stops at the first exchange that fails; the lists of the earlier ones have
// been handed over by then.
tagQEL_RET ReqSvrClient::ReceiveChildLists(ChildListsAnswer& answer, const ChildListFn& each) {
    tagQEL_RET r = QEL_RET_SUCCESS;
    for (uint32_t k = 0; k < answer.exchanges() && r == QEL_RET_SUCCESS; ++k) {
        Exchange& x = answer.answer(k);
        const uint32_t from = answer.startOf(k), count = answer.startOf(k + 1) - from;
        r = receive(x, [&](NdrReader& rd, QELXmitArena& a) { readChildLists(rd, a, from, count, each); });
        // The server does not have this operation. The text is set after receive, which has just
        // put the plain failure there.
        if (x.status == RpcStatus::OpRangeError) {
            m_noChildLists = true;
            t_lastReason = "The request server does not read many child lists at once.";
        }
        // Lets go of the reply as soon as it is used, so large answers do not all stay in memory
        // to the end.
        x.reply = RpcReply();
    }
    return r;
}

// The reply holds one entry per id, then the objects of all ids in one list and the links in
// another, which are cut up here by the counts. What each is given lives in the arena, so it must
// copy what it keeps. A standard exception it throws is caught in receive and ends the whole as
// failed.
void ReqSvrClient::readChildLists(NdrReader& rd, QELXmitArena& a, uint32_t from, uint32_t count,
                                  const ChildListFn& each) {
    // Per id: its answer, then how many of the objects and links are its own.
    struct Part {
        uint32_t result, objects, links;
    };
    std::vector<Part> parts;
    rd.param([&] {
        parts.resize(rd.count(12));
        // Braces make the three reads happen from left to right, which the arguments of a plain
        // function call would not guarantee.
        for (Part& p : parts) p = {rd.u32(), rd.u32(), rd.u32()};
    });
    tagLOBLIST objects{};
    tagLINKV links{};
    rd.param([&] {
        rd.pointer([&] {
            Ndr::readLobList(rd, a, objects);
            rd.flush();
        });
    });
    rd.param([&] {
        rd.pointer([&] {
            QELNotifyNdr::readLinkV(rd, a, links);
            rd.flush();
        });
    });
    if (parts.size() > count) throw NdrError("more child lists than were asked for");
    // Summed in 64 bits so that the counts cannot wrap round to a match: two entries of 2147483648
    // objects would add up to 0 in 32 bits and pass for an empty list. The checks come before the
    // first call of each, so a reply that does not add up hands out nothing.
    uint64_t objectsOwned = 0, linksOwned = 0;
    for (const Part& p : parts) {
        objectsOwned += p.objects;
        linksOwned += p.links;
    }
    if (objectsOwned != objects.count || linksOwned != links.count)
        throw NdrError("the child lists do not add up to the objects and links sent");
    // Running starts of the next slice. Entries with 2, 0 and 3 objects get the objects from 0, a
    // null pointer, and those from 2. The index passed on counts from the start of all the ids
    // asked for, not of this exchange.
    uint32_t o = 0, l = 0;
    for (uint32_t i = 0; i < parts.size(); ++i) {
        const tagLOBLIST own{0, parts[i].objects, parts[i].objects ? objects.lobs + o : nullptr};
        const tagLINKV ownLinks{parts[i].links, parts[i].links ? links.links + l : nullptr};
        o += parts[i].objects;
        l += parts[i].links;
        each(from + i, static_cast<tagQEL_RET>(parts[i].result), own, ownLinks);
    }
}

tagQEL_RET ReqSvrClient::CreateLink(const tagLINK* link) {
    // The link is sent by value and has no null form on the wire, so a null one is refused without
    // asking the server.
    if (!link) return QEL_RET_FAILED;
    return call(OpCreateLink, true, [&](NdrWriter& w) { w.param([&] { Ndr::writeLink(w, *link); }); }, noOut);
}

tagQEL_RET ReqSvrClient::DeleteLink(const tagLINK* link) {
    if (!link) return QEL_RET_FAILED;
    return call(OpDeleteLink, true, [&](NdrWriter& w) { w.param([&] { Ndr::writeLink(w, *link); }); }, noOut);
}

// The reply carries no link; the result alone tells the outcome.
tagQEL_RET ReqSvrClient::FindLink(const char* type, const tagSTRUCT_OBJID* src, const tagSTRUCT_OBJID* dst) {
    return call(OpFindLink, true, [&](NdrWriter& w) {
        writeText(w, type);
        writeObjIdParam(w, src);
        writeObjIdParam(w, dst);
    }, noOut);
}

// The ends are given as texts here, where FindLink takes ids. The reply has the two-list form of
// the child list, so an object list that comes along is read and released.
tagQEL_RET ReqSvrClient::FindLinks(const char* type, const char* src, const char* dst, tagLINKV** links) {
    tagLINKV* ls = nullptr;
    tagLOBLIST* none = nullptr;
    tagQEL_RET r = call(OpFindLinks, true, [&](NdrWriter& w) {
        for (const char* s : {type, src, dst}) writeText(w, s);
    }, [&](NdrReader& rd, QELXmitArena& a) { readObjectsAndLinks(rd, a, none, ls); });
    QELXmit::release(none);
    handOut(ls, links);
    return r;
}

tagQEL_RET ReqSvrClient::FindObjAttrs(const tagSTRUCT_OBJID* id, tagQELVFIELDV** fields) {
    tagQELVFIELDV* out = nullptr;
    tagQEL_RET r = call(OpFindObjAttrs, true, [&](NdrWriter& w) { writeObjIdParam(w, id); },
                        [&](NdrReader& rd, QELXmitArena& a) {
                            rd.param([&] {
                                rd.pointer([&] {
                                    tagQELVFIELDV tmp{};
                                    QELNotifyNdr::readVFieldV(rd, a, tmp);
                                    rd.flush();
                                    out = copyFieldV(&tmp);
                                });
                            });
                        });
    handOut(out, fields);
    return r;
}

namespace {
// Flushes before copying, as FindObj does, since the value may point to data that is read later. A
// null pointer from the server leaves out as it was.
void readValueParam(NdrReader& rd, QELXmitArena& a, tagQELVARIANT*& out) {
    rd.param([&] {
        rd.pointer([&] {
            tagQELVARIANT tmp{};
            QELNotifyNdr::readVariant(rd, a, tmp);
            rd.flush();
            out = QELXmit::copy(&tmp);
        });
    });
}
}  // namespace

tagQEL_RET ReqSvrClient::FindObjAttr(const tagSTRUCT_OBJID* id, int32_t attrID, tagQELVARIANT** value) {
    tagQELVARIANT* out = nullptr;
    tagQEL_RET r = call(OpFindObjAttr, true, [&](NdrWriter& w) {
        writeObjIdParam(w, id);
        w.param([&] { w.i32(attrID); });
    }, [&](NdrReader& rd, QELXmitArena& a) { readValueParam(rd, a, out); });
    handOut(out, value);
    return r;
}

tagQEL_RET ReqSvrClient::SetObjAttr(const tagSTRUCT_OBJID* id, const tagQELVFIELD* field, int32_t flags) {
    if (!field) return QEL_RET_FAILED;
    return call(OpSetObjAttr, true, [&](NdrWriter& w) {
        writeObjIdParam(w, id);
        w.param([&] { Ndr::writeField(w, *field); });
        w.param([&] { w.i32(flags); });
    }, noOut);
}

tagQEL_RET ReqSvrClient::FindObjTypeAttr(int32_t objTypeID, int32_t attrID, tagQELVARIANT** value) {
    tagQELVARIANT* out = nullptr;
    tagQEL_RET r = call(OpFindObjTypeAttr, true, [&](NdrWriter& w) {
        // Both ids share one parameter here, while FindObjAttr sends its object and attribute in
        // two.
        w.param([&] {
            w.i32(objTypeID);
            w.i32(attrID);
        });
    }, [&](NdrReader& rd, QELXmitArena& a) { readValueParam(rd, a, out); });
    handOut(out, value);
    return r;
}

tagQEL_RET ReqSvrClient::SetObjTypeAttr(int32_t objTypeID, const tagQELVFIELD* field, int32_t flags) {
    if (!field) return QEL_RET_FAILED;
    return call(OpSetObjTypeAttr, true, [&](NdrWriter& w) {
        w.param([&] { w.i32(objTypeID); });
        w.param([&] { Ndr::writeField(w, *field); });
        w.param([&] { w.i32(flags); });
    }, noOut);
}

tagQEL_RET ReqSvrClient::FindObjTypeLinkVAttributeLinkV(int32_t objTypeID, int32_t attrID, tagLINKV** links) {
    tagLINKV* ls = nullptr;
    tagLOBLIST* none = nullptr;
    tagQEL_RET r = call(OpFindObjTypeLinkVAttributeLinkV, true, [&](NdrWriter& w) {
        w.param([&] {
            w.i32(objTypeID);
            w.i32(attrID);
        });
    }, [&](NdrReader& rd, QELXmitArena& a) { readObjectsAndLinks(rd, a, none, ls); });
    QELXmit::release(none);
    handOut(ls, links);
    return r;
}

tagQEL_RET ReqSvrClient::FindObjLinkVAttributeLinkV(const tagSTRUCT_OBJID* id, int32_t attrID, tagLOBLIST** objects,
                                                    tagLINKV** links) {
    tagLOBLIST* objs = nullptr;
    tagLINKV* ls = nullptr;
    tagQEL_RET r = call(OpFindObjLinkVAttributeLinkV, true, [&](NdrWriter& w) {
        writeObjIdParam(w, id);
        w.param([&] { w.i32(attrID); });
    }, [&](NdrReader& rd, QELXmitArena& a) { readObjectsAndLinks(rd, a, objs, ls); });
    handOut(objs, objects);
    handOut(ls, links);
    return r;
}

// The caller frees the text with Free. A text that came with a failed result is freed here, so
// null is what a failure gives, and LastReason tells why.
char* ReqSvrClient::QELIDToString(uint32_t id) {
    char* out = nullptr;
    tagQEL_RET r = call(OpQELIDToString, true, [&](NdrWriter& w) { w.param([&] { w.u32(id); }); },
                        [&](NdrReader& rd, QELXmitArena& a) {
                            char* t = nullptr;
                            rd.param([&] { Ndr::text(rd, a, t); });
                            out = copyText(t);
                        });
    if (r != QEL_RET_SUCCESS) {
        Free(out);
        return nullptr;
    }
    return out;
}

// 0xFFFFFFFF stands for failure. The result is checked as well, because a refused call can still
// carry an id in its reply.
uint32_t ReqSvrClient::StringToQELID(const char* text) {
    uint32_t id = 0xFFFFFFFFu;
    tagQEL_RET r = call(OpStringToQELID, true, [&](NdrWriter& w) { writeText(w, text); },
                        [&](NdrReader& rd, QELXmitArena&) { rd.param([&] { id = rd.u32(); }); });
    return r == QEL_RET_SUCCESS ? id : 0xFFFFFFFFu;
}

tagQEL_RET ReqSvrClient::GetQELDBTable(int32_t tableClass, tagQELDBTABLE** table) {
    tagMETHOD_PARAMS* wrapped = nullptr;
    tagQEL_RET r = call(OpGetQELDBTable, true, [&](NdrWriter& w) { w.param([&] { w.i32(tableClass); }); },
                        [&](NdrReader& rd, QELXmitArena&) { rd.param([&] { wrapped = Ndr::readParams(rd); }); });
    // The table travels as the one entry of a parameter record. It is copied out before the record
    // is released, which would take the original with it. With any other number of entries the
    // table is null whatever the result, so callers should test both.
    tagQELDBTABLE* out = nullptr;
    if (wrapped && wrapped->count == 1) out = QELXmit::copy(wrapped->params[0].table);
    XCMETHOD_PARAMS::release(wrapped);
    handOut(out, table);
    return r;
}

// The return value tells whether the request was carried out, while status and message are what
// the reply carries besides. They are 0 and null if no reply was read, so a status of 0 means
// something only after the return value has been checked. The caller frees the message with Free
// and the out parameters with XCMETHOD_PARAMS::release.
tagQEL_RET ReqSvrClient::InvokeObjectMethod(const tagSTRUCT_OBJID* id, int32_t methodID, const tagMETHOD_PARAMS* in,
                                            tagMETHOD_PARAMS** out, uint32_t* status, char** message) {
    tagMETHOD_PARAMS* result = nullptr;
    uint32_t st = 0;
    char* msg = nullptr;
    tagQEL_RET r = call(
        OpInvokeObjectMethod, true,
        [&](NdrWriter& w) {
            writeObjIdParam(w, id);
            w.param([&] { w.i32(methodID); });
            w.param([&] { Ndr::writeParams(w, in); });
        },
        [&](NdrReader& rd, QELXmitArena& a) {
            rd.param([&] { result = Ndr::readParams(rd); });
            rd.param([&] { st = rd.u32(); });
            char* t = nullptr;
            rd.param([&] { Ndr::text(rd, a, t); });
            msg = copyText(t);
        });
    if (status) *status = st;
    if (message) *message = msg;
    else Free(msg);
    if (out) *out = result;
    else XCMETHOD_PARAMS::release(result);
    return r;
}
