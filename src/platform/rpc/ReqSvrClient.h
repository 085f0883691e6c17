#pragma once
// Client of the request server: one stub per call of the request-server
// interface, with the arguments the model library passes. Every call answers
// a tagQEL_RET: 0 success, 2 failed (also when the server cannot be reached;
// LastError tells why), 3 not found, 4 refused (no session or no right),
// 5 no rows, 6 pending. A call the server does not carry out comes back
// with the server's reason (LastReason).
//
//   ReqSvrClient c(nullptr, "127.0.0.1", "ncacn_ip_tcp", 0, 3000, 5);
//   c.SetEndpoint("7000");                 // or the host's default endpoint
//   if (c.initialize() && c.Login(nullptr, "admin", pw, mcBinding, notifyBinding, &level, &msg, nullptr) == 0) ...
//
// The session: Login keeps the token the server hands out and every later
// call sends it; Logout forgets it.
//
// The link: a call that cannot reach the server fails at once (one
// connection attempt, bounded by the wait time; LastReason begins "The
// request server cannot be reached"), and the client then tries again in
// the background, up to MaxRetries times, WaitTime apart. Until the server
// answers, calls fail at once without waiting; once the attempts are used
// up, the next call starts another round. KeepLink also watches an idle
// link (a probe every WaitTime) and tells the owner when the server was
// lost and when it is back; the hook runs on the client's own thread, and
// calls it makes there go through while the others still fail, so that a
// session can be opened anew before they resume. A server that takes a
// call and never answers (a stopped process, a lost network under a kept
// connection) does not hold the caller for the call time-out: a call that
// has waited kProbeWhenWaitingMs has the link probed, and once the probe
// goes unanswered (within the wait time) the link is down and the call
// fails as one that could not reach the server. A server that answers the
// probe keeps its calls as long as they take, up to the call time-out.
// Records handed out belong to the caller:
// texts and blocks are released with Free, records with QELXmit::release,
// method-parameter lists with XCMETHOD_PARAMS::release.
//
// The interface (ours): UUID 5e1a7c20-4b1d-4f0e-9c3a-7d2f10a3b6c1, version
// 1.0, operations numbered as Op. Records travel in NDR with the layouts of
// the notification interfaces; method-parameter lists and tables travel as
// their checked XDR encoding in a conformant byte array.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NdrReader.h"
#include "NdrWriter.h"
#include "QELRPCClient.h"
#include "QELXmitArena.h"
#include "QELXmitRecords.h"

// A list of texts (the login authorities).
struct tagQELSTRINGV {
    uint32_t count;
    char** texts;  // count texts, each may be null
};

class ReqSvrClient : public QELRPCClient {
public:
    enum Op : uint16_t {
        OpAlive, OpLogin, OpLogout, OpLoginAuthorities, OpFindObj, OpCreateObj, OpDeleteObj, OpRenameObj,
        OpMoveObjTo, OpCopyObjTo, OpFindDescendents, OpGetChildList, OpCreateLink, OpDeleteLink, OpFindLink,
        OpFindLinks, OpFindObjAttrs, OpFindObjAttr, OpSetObjAttr, OpFindObjTypeAttr, OpSetObjTypeAttr,
        OpFindObjTypeLinkVAttributeLinkV, OpFindObjLinkVAttributeLinkV, OpQELIDToString, OpStringToQELID,
        OpGetQELDBTable, OpInvokeObjectMethod, OpGetChildLists, OpCount
    };
    static const RpcSyntaxId& Interface();
    // The TCP port the request server listens on unless told otherwise.
    static constexpr const char* kDefaultTcpEndpoint = "7730";

    ReqSvrClient(const char* clientId, const char* host, const char* protocol, int showMsgBox, uint32_t waitTime,
                 uint32_t maxRetries);
    ~ReqSvrClient() override;

    tagQEL_RET Alive();
    tagQEL_RET Login(const char* authority, const char* user, const char* password, const char* multicasterBinding,
                     const char* notifyBinding, int32_t* level, char** message, void* reserved);
    tagQEL_RET Logout(const char* user, const char* multicasterBinding, const char* notifyBinding);
    tagQEL_RET LoginAuthorities(tagQELSTRINGV** authorities);

    tagQEL_RET FindObj(const tagSTRUCT_OBJID* id, tagLOB** lob);
    tagQEL_RET CreateObj(const char* name, int32_t objTypeID, const tagQELVFIELDV* fields, const tagLINKARGV* links,
                         const tagOBJID_CONTEXT* context, tagSTRUCT_OBJID* newId);
    tagQEL_RET DeleteObj(const tagSTRUCT_OBJID* id);
    tagQEL_RET RenameObj(const tagSTRUCT_OBJID* id, const char* name);
    tagQEL_RET MoveObjTo(const tagSTRUCT_OBJID* id, const tagSTRUCT_OBJID* parent, const char* name);
    tagQEL_RET CopyObjTo(const tagSTRUCT_OBJID* id, const tagSTRUCT_OBJID* parent, const char* name,
                         const tagOBJID_CONTEXT* context);
    tagQEL_RET FindDescendents(const tagSTRUCT_OBJID* start, const tagOBJTYPEIDV* types, const char* pattern,
                               tagOBJIDV** ids, tagLOBLIST** objects, uint32_t maxDepth, uint32_t maxCount);
    tagQEL_RET GetChildList(const tagSTRUCT_OBJID* id, tagLOBLIST** objects, tagLINKV** links);
    // The child lists of many objects (at most kMaxChildLists ids), in
    // exchanges of perExchange ids each (the first of a quarter of that:
    // lists to work on come sooner). For each id, in order, `each` gets
    // its index, the answer GetChildList gives for it and, with 0, its
    // objects and links: records of the exchange, valid only while `each`
    // runs. While `each` runs on the calling thread for the ids of one
    // exchange, the server reads the lists of the next ones (threads of the
    // call ask for them). QEL_RET_FAILED when an exchange fails (the ids before
    // it have had their `each`, none after it), also from a server that does
    // not have this call (LastReason tells; it is not asked again). With
    // lanes above 1 (at most kAsideLanes) that many exchanges are asked for
    // at once, each lane on a connection of its own: the server reads their
    // lists at once; the answers are read in order as ever.
    static constexpr uint32_t kMaxChildLists = 1024;
    using ChildListFn = std::function<void(uint32_t index, tagQEL_RET result, const tagLOBLIST& objects,
                                           const tagLINKV& links)>;
    tagQEL_RET GetChildLists(const tagOBJIDV* ids, const ChildListFn& each, uint32_t perExchange = kMaxChildLists,
                             unsigned lanes = 1);
    // GetChildLists in two steps: AskChildLists sends the exchanges at once
    // (threads of the answer ask for them) and ReceiveChildLists, later,
    // reads their answers as GetChildLists does. The server reads the lists
    // while the caller does other work. An answer dropped unread waits for
    // the exchanges under way, if any, and asks no more. Null when the ids
    // cannot be asked for (LastReason tells).
    class ChildListsAnswer;
    // How many calls that change the store (or may: methods) this client
    // has sent so far.
    uint64_t ChangesAsked() const { return m_changesAsked.load(); }
    std::unique_ptr<ChildListsAnswer> AskChildLists(const tagOBJIDV* ids, uint32_t perExchange = kMaxChildLists,
                                                    unsigned lanes = 1);
    tagQEL_RET ReceiveChildLists(ChildListsAnswer& answer, const ChildListFn& each);

    tagQEL_RET CreateLink(const tagLINK* link);
    tagQEL_RET DeleteLink(const tagLINK* link);
    tagQEL_RET FindLink(const char* type, const tagSTRUCT_OBJID* src, const tagSTRUCT_OBJID* dst);
    tagQEL_RET FindLinks(const char* type, const char* src, const char* dst, tagLINKV** links);

    tagQEL_RET FindObjAttrs(const tagSTRUCT_OBJID* id, tagQELVFIELDV** fields);
    tagQEL_RET FindObjAttr(const tagSTRUCT_OBJID* id, int32_t attrID, tagQELVARIANT** value);
    tagQEL_RET SetObjAttr(const tagSTRUCT_OBJID* id, const tagQELVFIELD* field, int32_t flags);
    tagQEL_RET FindObjTypeAttr(int32_t objTypeID, int32_t attrID, tagQELVARIANT** value);
    tagQEL_RET SetObjTypeAttr(int32_t objTypeID, const tagQELVFIELD* field, int32_t flags);
    tagQEL_RET FindObjTypeLinkVAttributeLinkV(int32_t objTypeID, int32_t attrID, tagLINKV** links);
    tagQEL_RET FindObjLinkVAttributeLinkV(const tagSTRUCT_OBJID* id, int32_t attrID, tagLOBLIST** objects,
                                          tagLINKV** links);

    // The text of an id (release with Free), or null.
    char* QELIDToString(uint32_t id);
    // The id of a text, or 0xFFFFFFFF.
    uint32_t StringToQELID(const char* text);
    tagQEL_RET GetQELDBTable(int32_t tableClass, tagQELDBTABLE** table);
    tagQEL_RET InvokeObjectMethod(const tagSTRUCT_OBJID* id, int32_t methodID, const tagMETHOD_PARAMS* in,
                                  tagMETHOD_PARAMS** out, uint32_t* status, char** message);

    // Releases a text or block handed out by a call.
    static void Free(void* p);
    static void FreeStringV(tagQELSTRINGV* v);
    bool LoggedIn() const;

    // What the link hook hears. For Back it answers whether the link is of
    // use again (false: go on trying); for Lost its answer is not used.
    enum class LinkEvent { Lost, Back };
    using LinkHook = std::function<bool(LinkEvent, const QELString& reason)>;
    // Watches the link and reports its changes to the hook, until the
    // client is destroyed. A server found on a new connection by a probe
    // counts as back (it may have been started anew, its sessions gone).
    void KeepLink(LinkHook hook);
    // False from a call that could not reach the server until a probe
    // reaches it again.
    bool LinkUp() const;
    // The reason the server gave for the last call of the calling thread
    // that it did not carry out ("" when it succeeded or gave none); when
    // the server could not be reached or answered nonsense, why.
    static QELString LastReason();
    // Whether the last call of the calling thread failed because the server
    // could not be reached (LastReason says why).
    static bool LastCallUnreached();

    // NDR forms of the records that only this interface carries, shared with
    // the server's stubs. Readers allocate in the arena.
    struct Ndr {
        static void writeLobList(NdrWriter& w, const tagLOBLIST& l);
        static void readLobList(NdrReader& r, QELXmitArena& a, tagLOBLIST& l);
        static void writeTypeIdV(NdrWriter& w, const tagOBJTYPEIDV& v);
        static void readTypeIdV(NdrReader& r, QELXmitArena& a, tagOBJTYPEIDV& v);
        static void writeLinkArgV(NdrWriter& w, const tagLINKARGV& v);
        static void readLinkArgV(NdrReader& r, QELXmitArena& a, tagLINKARGV& v);
        static void writeContext(NdrWriter& w, const tagOBJID_CONTEXT& c);
        static void readContext(NdrReader& r, QELXmitArena& a, tagOBJID_CONTEXT& c);
        // One link or field as a whole top-level parameter (pointees included).
        static void writeLink(NdrWriter& w, const tagLINK& l);
        static void readLink(NdrReader& r, QELXmitArena& a, tagLINK& l);
        static void writeField(NdrWriter& w, const tagQELVFIELD& f);
        static void readField(NdrReader& r, QELXmitArena& a, tagQELVFIELD& f);
        // A method-parameter list (null: none) as its encoding; the list read
        // back owns its arena (XCMETHOD_PARAMS::release).
        static void writeParams(NdrWriter& w, const tagMETHOD_PARAMS* p);
        static tagMETHOD_PARAMS* readParams(NdrReader& r);
        // A [string, unique] text: out is set (in the arena) when the pointees are read.
        static void text(NdrReader& r, QELXmitArena& a, char*& out);
    };

    // A call that has waited this long for its answer (ms) has the link
    // probed at once: when the probe goes unanswered too, the server is
    // taken as lost and the call is given up with it.
    static constexpr int kProbeWhenWaitingMs = 1000;

protected:
    QELString DefaultEndpoint(const QELString& protseq) const override;
    // True once the link is down (its probe went unanswered), except on the
    // link thread; a watched link is probed when a call has waited long.
    bool AbandonCall(int waitedMs) override;

private:
    // One call's exchange: its status, the answer as it came (unread) and,
    // when it did not go through, why.
    struct Exchange {
        uint32_t status = 0;
        RpcReply reply;
        QELString failure;
    };
    // Sends the session token (when the call needs one) and the parameters,
    // and receives the answer; safe on any thread. Aside: on a connection of
    // the client's aside lanes (CallAside).
    template <class Write>
    void send(Op op, bool session, Write&& write, Exchange& x, bool aside = false, unsigned lane = 0);
    // Reads the out parameters and the result of an exchange, on the thread
    // whose LastReason it sets.
    template <class Read>
    tagQEL_RET receive(const Exchange& x, Read&& read);
    // `status`, when given, receives the run time's status of the call.
    template <class Write, class Read>
    tagQEL_RET call(Op op, bool session, Write&& write, Read&& read, uint32_t* status = nullptr);
    // The answer of one GetChildLists exchange for `count` ids, the first of
    // them the from-th asked for.
    static void readChildLists(NdrReader& rd, QELXmitArena& a, uint32_t from, uint32_t count,
                               const ChildListFn& each);

    // The link (see the class comment). Answers true when a call on this
    // thread must fail at once: the link is down and this is not the link
    // thread; *reason is why.
    bool linkDown(QELString* reason);
    void linkLost(const QELString& reason);
    void runLink();
    // One probe on a connection of the link thread's own: Ok or why not.
    uint32_t probe(bool& newConnection);
    void stopLink();

    mutable std::mutex m_tokenMutex;
    std::string m_token;
    std::atomic<bool> m_noChildLists{false};
    mutable std::mutex m_linkMutex;
    std::condition_variable m_linkWake;
    bool m_linkDown = false;
    bool m_linkStop = false;
    bool m_linkWatch = false;
    bool m_linkRound = false;  // a round of attempts is under way (or due)
    bool m_probeSoon = false;  // a waiting call asks for a probe now
    std::chrono::steady_clock::time_point m_lastProbe{};  // when the last probe of an up link began
    QELString m_linkReason;
    LinkHook m_linkHook;
    std::thread m_linkThread;
    std::unique_ptr<RpcBindingHandle> m_probe;
    uint64_t m_probeConnections = 0;
    static thread_local const ReqSvrClient* t_linkThreadOf;  // the server does not have GetChildLists
    std::atomic<uint64_t> m_changesAsked{0};
    static thread_local QELString t_lastReason;
    static thread_local bool t_lastUnreached;
};

// The exchanges of one AskChildLists: a quarter of perExchange ids first,
// so that the caller waits less before it has lists to work on, then
// perExchange ids each (one exchange for none). Each answer is read while
// the server reads the next ones' lists: a thread per lane asks for every
// lanes-th exchange one after the other on its lane's connection, so that
// the server reads that many exchanges at once. After an exchange that did
// not go through none is asked for but those under way.
class ReqSvrClient::ChildListsAnswer {
public:
    ChildListsAnswer(ReqSvrClient& client, const tagOBJIDV& ids, uint32_t perExchange, unsigned lanes = 1);
    ~ChildListsAnswer();
    ChildListsAnswer(const ChildListsAnswer&) = delete;
    ChildListsAnswer& operator=(const ChildListsAnswer&) = delete;

    uint32_t exchanges() const { return static_cast<uint32_t>(m_answers.size()); }
    // Where exchange k starts among the ids.
    uint32_t startOf(uint32_t k) const;
    // The answer of exchange k once it came; asked only after those before
    // it went through.
    Exchange& answer(uint32_t k);

private:
    std::vector<tagSTRUCT_OBJID> m_ids;
    uint32_t m_first = 0, m_step = 1;
    std::vector<Exchange> m_answers;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::vector<bool> m_received;  // by exchange: its answer came (or it is not asked)
    uint32_t m_failed = UINT32_MAX;  // the first exchange that did not go through
    std::atomic<bool> m_stop{false};
    std::thread m_askers[kAsideLanes];
};
