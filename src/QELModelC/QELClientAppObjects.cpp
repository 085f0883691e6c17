// The object, link, record and id-string operations of the client
// application, and the object-type attribute callbacks.
#include <unistd.h>

#include "MaintenanceNotifyData.h"
#include "QELClientApp.h"
#include "QELClientAppLock.h"
#include "QELCallResult.h"
#include "ValueBeforeAssignment.h"
#include "QELClientTreeObj.h"
#include "QELLightweightClientObj.h"
#include "QELLinkArgV.h"
#include "QELLog.h"
#include "QELPendingOpException.h"
#include "QELVFieldV.h"
#include "ReqSvrClient.h"

namespace {
// Tests the level before it takes the lock, so a suppressed line costs no locking. The caller has
// built the text by then, which is why busy callers test ShouldOutput themselves first. The lock
// is recursive, so callers that already hold it may call this.
void logLine(QELClientApp& app, int level, int line, const QELString& text)
{
    if (!QELLog::ShouldOutput(level))
        return;
    QELClientAppLock lock(app);
    QELLog::Write(level, "QELClientAppObjects.cpp", line, text);
}

QELString objText(const ObjID& id) { return id.asString(); }

// The log line of a refusal; the refusal, with the server's reason, is
// kept for the caller (QELCallResult).
QELString refusal(const char* op, const QELString& what, tagQEL_RET r)
{
    const QELString reason = ReqSvrClient::LastReason();
    // Callers pass the result of this function to logLine as an argument, so the refusal is
    // recorded even when the log level suppresses the line. The record drops a leading "to ": "to
    // delete X" is kept as "delete X", while text such as "the link X" is kept unchanged.
    QELCallResult::Record(QELCallResult(int(r), reason, what.rfind("to ", 0) == 0 ? QELString(what.substr(3)) : what));
    return QELString("QELClientApp::") << op << ": the server refused " << what << ", return=" << int(r)
                                       << (reason.empty() ? QELString() : ", " + reason);
}
} // namespace

// While m_serverLinks is above zero, createLink files links in memory without asking the server. A
// count instead of a flag lets scopes nest: when an inner scope takes it from 2 to 1, the outer
// one is still in force. The destructor lowers it on an exception too. Take the client lock before
// making one, as the count has no protection of its own here.
class QELClientApp::ServerLinksScope {
public:
    explicit ServerLinksScope(QELClientApp& app) : m_app(app) { ++m_app.m_serverLinks; }
    ~ServerLinksScope() { --m_app.m_serverLinks; }
    ServerLinksScope(const ServerLinksScope&) = delete;
    ServerLinksScope& operator=(const ServerLinksScope&) = delete;

private:
    QELClientApp& m_app;
};

// ---- objects -----------------------------------------------------------------

QELTreeObj* QELClientApp::constructObj(const char* name, const ObjType& type, const ObjID& id) const
{
    // The casts to QELClientTreeObj elsewhere in this code, for the pending-create mark and the
    // attribute callbacks, succeed on objects made here. The caller owns the reference: createObj
    // releases it when the object cannot be filed.
    return new QELClientTreeObj(name, type, id);
}

// Looks in memory first and asks the server on a miss. The returned record goes through
// fromXmitToTarget, which files the object, so a later search for the same id ends at the memory
// lookup. A missing client, a refused call, a record that does not convert and an exception in the
// exchange give nullptr.
QELAbstractObj* QELClientApp::findObj(const ObjID& id)
{
    QELClientAppLock lock(*this);
    // Called for every link a child list brings: the line is made only when it is written.
    if (QELLog::ShouldOutput(0))
        logLine(*this, 0, __LINE__, "QELClientApp::findObj: " + objText(id) + " begin");
    if (QELAbstractObj* inMemory = QELApp::findObjInMemory(id))
        return inMemory;
    ReqSvrClient* rpc = RPCClient();
    QELTreeObj* obj = nullptr;
    tagLOB* lob = nullptr;
    try {
        tagSTRUCT_OBJID xid{};
        id.fromTargetToXmit(&xid);
        if (rpc && rpc->FindObj(&xid, &lob) == QEL_RET_SUCCESS && lob) {
            if (!fromXmitToTarget(lob, nullptr, &obj))
                obj = nullptr;
            else if (auto* c = dynamic_cast<QELClientTreeObj*>(obj))
                c->addMadeFieldCallbacks();
        }
        ObjID::freeXmit(&xid);
    } catch (...) {
        // The conversion may have set obj before something threw; clearing it turns the exception
        // into an ordinary miss.
        obj = nullptr;
    }
    freeXmit(nullptr, &lob);
    if (!obj) {
        logLine(*this, 2, __LINE__, "QELClientApp::findObj: ERROR return=NULL");
        return nullptr;
    }
    // The object came from memory or the server's record, so it no longer waits for its creation.
    // childListIds passes over objects that still carry the mark.
    if (auto* c = dynamic_cast<QELClientTreeObj*>(obj))
        c->SetPendingCreate(0);
    logLine(*this, 0, __LINE__, "QELClientApp::findObj: " + obj->name() + " end");
    return obj;
}

// Creates on the server first and in memory second, because the server assigns the id; the
// overload that takes an ObjID then builds the local object under it. The conditions are chained,
// so a missing client, a null name or a failed conversion stops before the request is sent, and
// the result is nullptr.
QELAbstractObj* QELClientApp::createObj(const char* name, const ObjType& type, const QELVFieldV& fields,
                                        const QELLinkArgV& linkArgs)
{
    QELClientAppLock lock(*this);
    logLine(*this, 0, __LINE__,
            QELString("QELClientApp::createObj: ") << (name ? name : "") << ", " << type.asString() << " begin");
    ReqSvrClient* rpc = RPCClient();
    tagLINKARGV xlinks{};
    tagQELVFIELDV xfields{};
    tagOBJID_CONTEXT context{};
    QELTreeObj* obj = nullptr;
    try {
        if (rpc && name && linkArgs.fromTargetToXmit(&xlinks) && fields.fromTargetToXmit(&xfields) &&
            makeContext(ObjID(), context)) {
            tagSTRUCT_OBJID newId{};
            tagQEL_RET r = rpc->CreateObj(name, type.objTypeID().id(), &xfields, &xlinks, &context, &newId);
            if (r == QEL_RET_SUCCESS)
                obj = createObj(ObjID(newId), name, type, fields, linkArgs);
            else
                logLine(*this, 2, __LINE__, refusal("createObj", QELString("to create ") << name, r));
            ObjID::freeXmit(&newId);
        }
    } catch (...) {
        obj = nullptr;
    }
    // These run on success, refusal and exception alike. The structures start zeroed, so when the
    // chain of conversions stopped early the later ones arrive here still empty.
    QELXmit::clear(context);
    QELVFieldV::freeXmit(&xfields);
    QELLinkArgV::freeXmit(&xlinks);
    if (obj)
        logLine(*this, 0, __LINE__, "QELClientApp::createObj: return=" + objText(obj->objID()) + ", " + obj->name());
    else
        logLine(*this, 0, __LINE__, "QELClientApp::createObj: ERROR return=NULL");
    return obj;
}

// Builds the local side of an object that has its server id: fill it with fields and links, attach
// the attribute callbacks, enter it in the parent's child list, then tell the listeners. The
// callbacks attached here come after populateObj, so storing the initial values does not run
// through them.
QELTreeObj* QELClientApp::createObj(const ObjID& id, const char* name, const ObjType& type,
                                    const QELVFieldV& fields, const QELLinkArgV& linkArgs)
{
    QELClientAppLock lock(*this);
    logLine(*this, 0, __LINE__,
            "QELClientApp::createObj<V2>: " + objText(id) + ", " + name + ", " + type.asString() + " begin");
    // A notice of the creation may have brought the object in already.
    if (auto* known = dynamic_cast<QELTreeObj*>(QELApp::findObjInMemory(id))) {
        logLine(*this, 0, __LINE__, "QELClientApp::createObj<V2>: return=" + objText(id) + ", " + known->name());
        return known;
    }
    QELTreeObj* obj = constructObj(name, type, id);
    bool filed = false;
    {
        // createObj has already sent linkArgs with the creation request, so a createLink call made
        // while populateObj runs must stay in memory; otherwise the server would be asked for the
        // same link again. The block ends the scope before callbacks and listeners run, since link
        // changes they make do have to reach the server.
        ServerLinksScope serverLinks(*this);
        filed = QELApp::populateObj(obj, fields, linkArgs);
    }
    if (!filed) {
        // Gives up the reference from constructObj, as the object was not filed.
        obj->Release();
        logLine(*this, 0, __LINE__, "QELClientApp::createObj<V2>: ERROR return=NULL");
        return nullptr;
    }
    if (auto* c = dynamic_cast<QELClientTreeObj*>(obj)) {
        QELAttributeIterator attrs(*c);
        while (auto* f = static_cast<QELVField*>(attrs()))
            c->addAttrCallbacks(*f);
    }
    // A parent whose children are loaded lists the new one.
    if (auto* parent = dynamic_cast<QELTreeObj*>(const_cast<QELAbstractObj*>(obj->QELTreeObj::parent())))
        if (QELChildObjV* list = parent->childList(); list && !list->findValue(obj->objID()))
            list->insert(obj);
    // Listeners are told last, when the object is filed, has its callbacks and stands in a loaded
    // child list of its parent. The notice goes to the parent's callbacks, with the new object
    // named in the data. EnableNotification(0) silences it.
    if (IsNotificationEnabled())
        if (auto* parent = const_cast<QELAbstractObj*>(obj->QELTreeObj::parent())) {
            MaintenanceNotifyData d;
            d.action = OBJA_CREATE;
            d.obj = obj->objID();
            d.otherObj = ObjID();
            parent->callCallbacks(QELAbstractObj::maintenanceNotify, &d);
        }
    logLine(*this, 0, __LINE__, "QELClientApp::createObj<V2>: return=" + objText(id) + ", " + obj->name());
    return obj;
}

namespace {
// The lists come in exchanges of this many, two asked for at once (one on
// each aside lane): the first objects' lists are merged while the server
// reads those of the next ones.
constexpr uint32_t kChildListsPerExchange = 32;
} // namespace

// Child lists asked for ahead: the objects' ids, the server's answer on its
// way, and how many change notices had arrived and changes had been asked
// for when they were asked for.
struct QELClientApp::ChildListsAhead {
    // Kept in request order: getChildLists compares them position by position, so the same objects
    // in another order do not match.
    std::vector<ObjID> ids;
    std::unique_ptr<ReqSvrClient::ChildListsAnswer> answer;
    // Both must be unchanged when the answer is used. If they were 7 and 3 at the time of asking
    // and are 8 and 3 later, a notice has arrived in between, the lists may be out of date, and
    // getChildLists asks afresh.
    uint64_t notices = 0, changes = 0;
};

// Fills the two vectors in step: ids[j] belongs to objs[asked[j]]. For three objects with a null
// in the middle, asked becomes 0, 2 and ids gets two entries. Null pointers, objects pending
// creation, lightweight objects and ids that do not convert are left out. Both vectors must arrive
// empty, as entries are appended.
void QELClientApp::childListIds(const std::vector<QELClientTreeObj*>& objs, std::vector<size_t>& asked,
                                std::vector<tagSTRUCT_OBJID>& ids) const
{
    asked.reserve(objs.size());
    ids.reserve(objs.size());
    for (size_t i = 0; i < objs.size(); ++i) {
        QELClientTreeObj* obj = objs[i];
        tagSTRUCT_OBJID xid{};
        if (!obj || obj->IsPendingCreate() || dynamic_cast<QELLightweightClientObj*>(obj) ||
            !obj->objID().fromTargetToXmit(&xid))
            continue;
        asked.push_back(i);
        ids.push_back(xid);
    }
}

// Sends the request without waiting for the lists and keeps the pending answer for the next
// getChildLists call. The earlier answer is dropped first, even when nothing new is asked for, so
// at most one is held.
void QELClientApp::askChildListsAhead(const std::vector<QELClientTreeObj*>& objs)
{
    QELClientAppLock lock(*this);
    m_childListsAhead.reset();
    ReqSvrClient* rpc = RPCClient();
    if (!rpc)
        return;
    std::vector<size_t> asked;
    std::vector<tagSTRUCT_OBJID> ids;
    childListIds(objs, asked, ids);
    // getChildLists receives an answer asked for ahead in one go, so a set larger than one request
    // can hold is not asked for here; getChildLists splits it into portions instead.
    if (ids.empty() || ids.size() > ReqSvrClient::kMaxChildLists)
        return;
    auto ahead = std::make_shared<ChildListsAhead>();
    // Both counters are read before the request goes out. A change that comes in while the server
    // is still reading the lists then makes the counters differ, and the answer is not used;
    // reading them afterwards would hide that change.
    ahead->notices = m_noticesArrived;
    ahead->changes = rpc->ChangesAsked();
    for (const tagSTRUCT_OBJID& x : ids)
        ahead->ids.emplace_back(x);
    const tagOBJIDV all{static_cast<uint32_t>(ids.size()), ids.data()};
    ahead->answer = rpc->AskChildLists(&all, kChildListsPerExchange, ReqSvrClient::kAsideLanes);
    // Without an answer m_childListsAhead stays empty, and getChildLists sends its own request.
    if (ahead->answer)
        m_childListsAhead = std::move(ahead);
}

// Loads the child lists of many objects with few requests. The result has one flag for each entry
// of objs, true when that object's list was merged. False covers objects that were passed over,
// refused by the server or not reached, and the caller can still load those one at a time.
std::vector<bool> QELClientApp::getChildLists(const std::vector<QELClientTreeObj*>& objs)
{
    QELClientAppLock lock(*this);
    std::vector<bool> loaded(objs.size(), false);
    // What was asked for ahead serves only this very request.
    const std::shared_ptr<ChildListsAhead> ahead = std::move(m_childListsAhead);
    ReqSvrClient* rpc = RPCClient();
    if (!rpc)
        return loaded;
    // The objects asked for (by their place in objs) and their ids.
    std::vector<size_t> asked;
    std::vector<tagSTRUCT_OBJID> ids;
    childListIds(objs, asked, ids);
    // The early answer counts only if no notice arrived, no change was asked for, and the ids
    // agree in number and order. askChildListsAhead keeps no more than kMaxChildLists ids, so a
    // match also means that the loop below runs once and the answer is received once.
    const bool answered = ahead && ahead->notices == m_noticesArrived && ahead->changes == rpc->ChangesAsked() &&
                          std::equal(ahead->ids.begin(), ahead->ids.end(), ids.begin(), ids.end(),
                                     [](const ObjID& a, const tagSTRUCT_OBJID& b) { return a == ObjID(b); });
    logLine(*this, 0, __LINE__, QELString("QELClientApp::getChildLists: ") << asked.size() << " objects");
    // Merging adds children that already exist on the server, so creation notices are switched off
    // meanwhile. The call returns the earlier setting, which is put back after the loop; a caller
    // that had notices off keeps them off.
    const int wasEnabled = EnableNotification(0);
    // Works in portions of at most kMaxChildLists. If that were 100, 250 ids would go out as
    // portions starting at 0, 100 and 200, holding 100, 100 and 50 ids.
    for (size_t from = 0; from < asked.size(); from += ReqSvrClient::kMaxChildLists) {
        const size_t n = std::min<size_t>(ReqSvrClient::kMaxChildLists, asked.size() - from);
        const tagOBJIDV some{static_cast<uint32_t>(n), ids.data() + from};
        tagQEL_RET r = QEL_RET_FAILED;
        try {
            auto each = [&](uint32_t i, tagQEL_RET result, const tagLOBLIST& objects, const tagLINKV& links) {
                if (result != QEL_RET_SUCCESS || i >= n)
                    return;
                // i counts within this portion, so it takes two steps to find the object: with
                // from = 100 and i = 5, asked[105] gives the place in objs, and the flag goes to
                // that same place in loaded. The check of i against n keeps the index inside the
                // portion. objs[k] is not null, as childListIds passed over null entries.
                const size_t k = asked[from + i];
                QELTreeObjV* children = nullptr;
                loaded[k] = objs[k]->mergeChildList(&objects, &links, children) != 0;
            };
            // An answer asked for ahead holds every id (at most one exchange's worth).
            r = answered ? rpc->ReceiveChildLists(*ahead->answer, each)
                         : rpc->GetChildLists(&some, each, kChildListsPerExchange, ReqSvrClient::kAsideLanes);
        } catch (...) {
            r = QEL_RET_FAILED;
        }
        if (r != QEL_RET_SUCCESS) {
            // Not a refusal the operator hears of: each object's own
            // getChildList asks again.
            logLine(*this, 1, __LINE__,
                    QELString("QELClientApp::getChildLists: return=") << int(r) << ", " << ReqSvrClient::LastReason());
            // Later portions are not tried. Flags set by lists merged before the failure stand.
            break;
        }
    }
    EnableNotification(wasEnabled);
    return loaded;
}

// Deletes on the server first and in memory only after it agreed, so a refusal leaves nothing to
// restore. A null object, a failed CheckForPendingCreate, a missing client, a refusal and an
// exception in the call give false.
bool QELClientApp::deleteObj(QELTreeObj* obj)
{
    QELClientAppLock lock(*this);
    logLine(*this, 0, __LINE__, "QELClientApp::deleteObj: begin" + (obj ? objText(obj->objID()) : QELString("NULL")));
    if (!obj)
        return false;
    if (auto* c = dynamic_cast<QELClientTreeObj*>(obj); c && !c->CheckForPendingCreate())
        return false;
    const ObjID id = obj->objID();
    ReqSvrClient* rpc = RPCClient();
    tagQEL_RET r = QEL_RET_FAILED;
    try {
        tagSTRUCT_OBJID xid{};
        id.fromTargetToXmit(&xid);
        if (rpc)
            r = rpc->DeleteObj(&xid);
        ObjID::freeXmit(&xid);
    } catch (...) {
        r = QEL_RET_FAILED;
    }
    if (r != QEL_RET_SUCCESS) {
        // The object stays in memory, as on the server.
        logLine(*this, 2, __LINE__, refusal("deleteObj", "to delete " + objText(id), r));
        logLine(*this, 2, __LINE__, "QELClientApp::deleteObj: return=FALSE");
        return false;
    }
    QELApp::deleteObj(obj); // it may have left memory already; it is gone on the server
    logLine(*this, 0, __LINE__, "QELClientApp::deleteObj: return=1");
    return true;
}

// Searches on the server and converts the returned records into result. A null start is passed on
// as a null id. True needs both a successful call and a successful conversion; a pending call is
// reported by an exception instead of false.
bool QELClientApp::findDescendents(const QELAbstractObj* start, const ObjTypeV& types, const char* pattern,
                                   QELTreeObjV& result)
{
    QELClientAppLock lock(*this);
    if (auto* c = dynamic_cast<QELClientTreeObj*>(const_cast<QELAbstractObj*>(start));
        c && !c->CheckForPendingCreate())
        return false;
    ReqSvrClient* rpc = RPCClient();
    tagSTRUCT_OBJID xid{};
    tagOBJTYPEIDV xtypes{};
    tagOBJIDV* ids = nullptr;
    tagLOBLIST* objects = nullptr;
    tagQEL_RET r = QEL_RET_FAILED;
    bool converted = false;
    try {
        if (start)
            start->objID().fromTargetToXmit(&xid);
        if (rpc && types.fromTargetToXmit(&xtypes)) {
            r = rpc->FindDescendents(start ? &xid : nullptr, &xtypes, pattern, &ids, &objects, 0xFFFFFFFFu,
                                     0xFFFFFFFFu);
            // A success that brings no object list leaves converted false, so the method returns
            // false for it.
            if (r == QEL_RET_SUCCESS && objects)
                converted = fromXmitToTarget(objects, &result, nullptr);
        }
    } catch (...) {
        converted = false;
    }
    ObjID::freeXmit(&xid);
    ObjTypeV::freeXmit(&xtypes);
    // The id list is not read, since the objects' records carry their own ids; it is taken only to
    // be released.
    QELXmit::release(ids);
    freeXmit(nullptr, &objects);
    // Thrown after the cleanup, so the transmission data is already released, and outside the try
    // block, whose catch would swallow it and make a pending operation look like a plain failure.
    if (r == QEL_RET_PENDING)
        throw QELPendingOpException(__FILE__, __LINE__, "QELClientApp", "findDescendents",
                                    start ? start->objID() : ObjID());
    return r == QEL_RET_SUCCESS && converted;
}

// ---- object records ---------------------------------------------------------

bool QELClientApp::fromXmitToTarget(const tagLOB* x, QELTreeObj* target, QELTreeObj** out)
{
    // The arguments choose the mode. With out alone, the object in memory is handed back or a new
    // one is made. With a target, the record is read into that object. With neither, a record
    // whose id is not in memory gives false.
    QELClientAppLock lock(*this);
    if (!x)
        return false;
    const ObjID id(x->id);
    // The log lines' text is made only for a line that is written: a child
    // list converts thousands of records.
    auto prefix = [&id] { return "QELClientApp::fromXmitToTarget " + objText(id) + ": "; };
    if (QELLog::ShouldOutput(0))
        logLine(*this, 0, __LINE__, prefix() + "begin");
    // The type must be known before an object can be built from the record, so this test comes
    // ahead of the memory lookup and the conversion.
    if (!findObjType(x->objTypeID)) {
        logLine(*this, 4, __LINE__,
                prefix() + QELString::format("Unknown ObjectType(%s) for Object(%s), ObjID(%s)",
                                           ObjTypeID(x->objTypeID).asString().c_str(), x->name ? x->name : "",
                                           id.asString().c_str()));
        return false;
    }
    // An object already in memory keeps its present values: the record is not read into it, and
    // the call still succeeds.
    if (auto* existing = dynamic_cast<QELTreeObj*>(QELApp::findObjInMemory(id))) {
        if (out)
            *out = existing;
        else if (target && target != existing)
            logLine(*this, 4, __LINE__,
                    prefix() + QELString::format("Address in memory (%p) does not match parameter (%p)",
                                               static_cast<void*>(existing), static_cast<void*>(target)));
        return true;
    }
    QELClientTreeObj* made = nullptr;
    QELTreeObj* obj = target;
    if (!obj) {
        if (!out)
            return false;
        // made marks an object created by this call, the only one released below. A target passed
        // in stays the caller's to release.
        made = new QELClientTreeObj();
        obj = made;
    }
    bool result = false;
    {
        // Links that arrive with a record exist on the server already. Without this scope,
        // createLink would send a request for those not yet in memory while the base class
        // converts the record.
        ServerLinksScope serverLinks(*this);
        result = QELApp::fromXmitToTarget(x, obj, nullptr);
    }
    if (made) {
        if (result)
            *out = made;
        made->Release(); // the store holds the object now (or nobody does)
    }
    // Applies to a passed target as well as to a new object. The callbacks come after the
    // conversion, so reading the values in does not run through them, and a record from the server
    // ends the wait for creation.
    if (result)
        if (auto* c = dynamic_cast<QELClientTreeObj*>(obj)) {
            c->addMadeFieldCallbacks();
            c->SetPendingCreate(0);
        }
    if (QELLog::ShouldOutput(0))
        logLine(*this, 0, __LINE__, prefix() + "return=" + QELString::format("%d", result ? 1 : 0));
    return result;
}

// ---- links ---------------------------------------------------------------------

QELLinkPtr QELClientApp::createLink(const char* linkType, const ObjID& src, const ObjID& dst, uint32_t flags)
{
    QELClientAppLock lock(*this);
    // Inside a ServerLinksScope the link came from the server or was sent to it with its object,
    // so no request is made.
    if (m_serverLinks > 0)
        return QELApp::createLink(linkType, src, dst, flags);
    // A known link is returned as it is: no request goes out, and the flags argument is not
    // applied to it.
    if (QELLinkPtr known = QELApp::findLink(linkType, src, dst))
        return known;
    ReqSvrClient* rpc = RPCClient();
    const QELLink link(QELString(linkType ? linkType : ""), src, dst, static_cast<int32_t>(flags));
    tagLINK x{};
    tagQEL_RET r = QEL_RET_FAILED;
    try {
        if (rpc && link.fromTargetToXmit(&x))
            r = rpc->CreateLink(&x);
    } catch (...) {
        r = QEL_RET_FAILED;
    }
    QELLink::freeXmit(&x);
    if (r != QEL_RET_SUCCESS) {
        logLine(*this, 2, __LINE__, refusal("createLink", "the link " + link.asString(), r));
        return QELLinkPtr();
    }
    // Filed only after the server has accepted the link, so a refusal leaves memory unchanged.
    return QELApp::createLink(linkType, src, dst, flags);
}

// Follows the order of deleteObj: the server first, then memory. When the server refuses or cannot
// be asked, the link stays in memory and the result is false.
bool QELClientApp::deleteLink(const QELLinkPtr& link)
{
    QELClientAppLock lock(*this);
    if (!link)
        return false;
    ReqSvrClient* rpc = RPCClient();
    tagLINK x{};
    tagQEL_RET r = QEL_RET_FAILED;
    try {
        if (rpc && link->fromTargetToXmit(&x))
            r = rpc->DeleteLink(&x);
    } catch (...) {
        r = QEL_RET_FAILED;
    }
    QELLink::freeXmit(&x);
    if (r != QEL_RET_SUCCESS) {
        logLine(*this, 2, __LINE__, refusal("deleteLink", "to delete the link " + link->asString(), r));
        return false;
    }
    QELApp::deleteLink(link);
    return true;
}

// Looks in memory, then asks the server, whose answer says only whether the link exists. The flags
// needed to file it come from the link type's row in the meta database, so a type without a row
// gives an empty pointer even after a successful call.
QELLinkPtr QELClientApp::findLink(const char* linkType, const ObjID& src, const ObjID& dst)
{
    QELClientAppLock lock(*this);
    logLine(*this, 0, __LINE__,
            QELString("QELClientApp::findLink: ") << (linkType ? linkType : "") << ", " << objText(src) << ", "
                                                  << objText(dst) << " begin");
    if (QELLinkPtr known = QELApp::findLink(linkType, src, dst))
        return known;
    ReqSvrClient* rpc = RPCClient();
    QELLinkPtr link;
    try {
        tagSTRUCT_OBJID xsrc{}, xdst{};
        src.fromTargetToXmit(&xsrc);
        dst.fromTargetToXmit(&xdst);
        tagQEL_RET r = rpc ? rpc->FindLink(linkType, &xsrc, &xdst) : QEL_RET_FAILED;
        ObjID::freeXmit(&xsrc);
        ObjID::freeXmit(&xdst);
        // The base class's createLink is called by name because the server already has the link;
        // the one of this class would send a request to create it.
        if (r == QEL_RET_SUCCESS)
            if (const LinkTypeRow* row = metaDatabase().linkType(linkType))
                link = QELApp::createLink(linkType, src, dst, row->flags);
    } catch (...) {
        link = QELLinkPtr();
    }
    logLine(*this, 0, __LINE__,
            QELString("QELClientApp::findLink: return=")
                << static_cast<unsigned long>(reinterpret_cast<uintptr_t>(link.get())));
    return link;
}

// Asks the server on each call, without looking in memory first, and does not file the links it
// finds. They are appended to links, so entries the caller already had there stay.
bool QELClientApp::findLinks(const char* linkType, const char* srcName, const char* dstName, QELLinkV& links)
{
    QELClientAppLock lock(*this);
    logLine(*this, 0, __LINE__,
            QELString("QELClientApp::findLinks: begin, ") << (linkType ? linkType : "(null)") << ", "
                                                          << (srcName ? srcName : "(null)") << ", "
                                                          << (dstName ? dstName : "(null)"));
    ReqSvrClient* rpc = RPCClient();
    tagLINKV* found = nullptr;
    bool result = false;
    tagQEL_RET r = QEL_RET_FAILED;
    try {
        if (rpc)
            r = rpc->FindLinks(linkType, srcName, dstName, &found);
        if (r == QEL_RET_SUCCESS && found) {
            // Converting into a local list first means that a failed conversion leaves the
            // caller's list as it was.
            QELLinkV got;
            result = got.fromXmitToTarget(found);
            if (result)
                links.insert(links.end(), got.begin(), got.end());
        }
    } catch (...) {
        result = false;
    }
    QELXmit::release(found);
    if (!result) {
        // The caller finds why (QELCallResult), with the server's reason.
        const QELString ends = QELString(srcName ? srcName : "") + (dstName && *dstName ? QELString(" to ") + dstName : QELString());
        // A successful call whose list is missing or does not convert is recorded as
        // QEL_RET_FAILED, so that the caller does not read a success for a failed search. For
        // names A and B the text ends in "of A to B"; with a null or empty dstName it ends in "of
        // A".
        logLine(*this, 2, __LINE__,
                refusal("findLinks", QELString("to find the links ") + (linkType ? linkType : "") + " of " + ends,
                        r == QEL_RET_SUCCESS ? QEL_RET_FAILED : r));
    }
    logLine(*this, 0, __LINE__, QELString("QELClientApp::findLinks: return=") << (result ? 1 : 0));
    return result;
}

// ---- id strings -----------------------------------------------------------------

const char* QELClientApp::idToString(uint32_t id) const
{
    // Tries m_idTexts, then the base class, then the server, and keeps the server's text for the
    // next call. A failed request is not kept, so it is tried again. Callers get a pointer into
    // the stored text, so an entry of m_idTexts must not be erased or replaced while such a
    // pointer may be in use.
    QELClientAppLock lock(const_cast<QELClientApp&>(*this));
    if (auto it = m_idTexts.find(id); it != m_idTexts.end())
        return it->second.c_str();
    if (const char* known = QELApp::idToString(id))
        return known;
    auto& self = const_cast<QELClientApp&>(*this);
    logLine(self, 0, __LINE__, QELString("QELClientApp::idToString begin: ") << id);
    const char* result = nullptr;
    char* text = nullptr;
    try {
        if (ReqSvrClient* rpc = RPCClient())
            text = rpc->QELIDToString(id);
        if (text) {
            // The server's text is freed below, so the result points to the map's own copy. If the
            // id is already present, emplace leaves the stored text alone and that one is
            // returned.
            auto [it, added] = m_idTexts.emplace(id, QELString(text));
            result = it->second.c_str();
        }
    } catch (...) {
        result = nullptr;
    }
    ReqSvrClient::Free(text);
    logLine(self, 0, __LINE__, QELString("QELClientApp::idToString end: ") << (result ? result : "(null)"));
    return result;
}

uint32_t QELClientApp::stringToId(const char* name) const
{
    // This value means "no id", both from the base class and to the caller. A null name skips the
    // lookups and the request and ends with it.
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    QELClientAppLock lock(const_cast<QELClientApp&>(*this));
    if (name)
        if (auto it = m_textIds.find(name); it != m_textIds.end())
            return it->second;
    if (uint32_t known = name ? QELApp::stringToId(name) : kNone; known != kNone)
        return known;
    auto& self = const_cast<QELClientApp&>(*this);
    logLine(self, 0, __LINE__, QELString("QELClientApp::stringToId begin: ") << (name ? name : "(null)"));
    uint32_t id = kNone;
    try {
        if (ReqSvrClient* rpc = RPCClient(); rpc && name)
            id = rpc->StringToQELID(name);
    } catch (...) {
        id = kNone;
    }
    if (id == kNone)
        return kNone;
    // Both directions are stored, so a later idToString for this id needs no request. name is not
    // null here: id differs from kNone only after a request made with a name.
    m_textIds.emplace(name, id);
    m_idTexts.emplace(id, QELString(name));
    logLine(self, 0, __LINE__, QELString("QELClientApp::stringToId end: ") << id);
    return id;
}

// ---- notices and server-silent updates ----------------------------------------------

int QELClientApp::EnableNotification(int enable) { return m_notificationEnabled.exchange(enable ? 1 : 0); }

uint32_t QELClientApp::nameAttrID()
{
    QELClientAppLock lock(*this);
    // Zero means that the id has not been looked up yet; the result is kept, so later calls need
    // no search by name.
    if (m_nameAttrID == 0)
        m_nameAttrID = stringToId("name");
    return m_nameAttrID;
}

// Puts a field on an object without a request to the server, and takes over the caller's reference
// to it. If the object has no such attribute, the field itself is inserted. Otherwise its value is
// copied into the present field and the passed one is released, as it also is when obj is not a
// QELClientTreeObj.
void QELClientApp::NoRPCVFieldUpdate(QELVField* field, QELCallbackObj* obj)
{
    if (!field)
        return;
    QELClientAppLock lock(*this);
    auto* tobj = dynamic_cast<QELClientTreeObj*>(obj);
    if (!tobj) {
        field->Release();
        return;
    }
    // The object's name is held apart from its attributes, so a change of the name attribute has
    // to be carried over for name() to agree.
    if (field->id() == nameAttrID())
        tobj->setName(field->asString());
    QELVField* present = tobj->heldAttribute(field->id());
    if (!present) {
        tobj->addAttrCallbacks(*field);
        // Naming the base class bypasses an override of insertAttribute in the object's own class.
        tobj->QELAttributeContainer::insertAttribute(field);
        return;
    }
    // The object already holds this very field, so there is nothing to copy, and releasing it
    // would take away a field still in use.
    if (present == field)
        return;
    NoRPCVFieldUpdate(*field, *present, obj);
    field->Release();
}

void QELClientApp::NoRPCVFieldUpdate(const QELVField& value, QELVField& target, QELCallbackObj* obj)
{
    QELClientAppLock lock(*this);
    // The casts compare the values alone, without what QELVField adds to them. Equal values end
    // the update here. Otherwise both ways of assigning below are the silent ones, since a normal
    // assignment would run the update callbacks.
    if (static_cast<const QELVariant&>(target) == static_cast<const QELVariant&>(value))
        return;
    if (auto* tobj = dynamic_cast<QELClientTreeObj*>(obj))
        tobj->assignSilently(target, value);
    else
        target.setValueSilently(value);
}

// The binding text is newly allocated, so the caller must clear the context with QELXmit::clear,
// as createObj does after its request. gettid gives the kernel's thread id, which is not the
// pthread_t value.
bool QELClientApp::makeContext(const ObjID& id, tagOBJID_CONTEXT& context) const
{
    context.binding = QELXmit::newText(GetBindingString());
    id.fromTargetToXmit(&context.id);
    context.threadID = static_cast<uint32_t>(gettid());
    return true;
}

// ---- object-type attributes ------------------------------------------------------------

void QELClientApp::initializeObjTypes()
{
    QELClientAppLock lock(*this);
    // Remembers where the new types begin. With 40 types known before the call, registration
    // starts at index 40, so the older ones do not get the lookup callback a second time. On a
    // first call it is 0 and the base class's types are covered too. This relies on addObjType
    // appending to the list.
    const size_t known = objTypes().size();
    if (known == 0)
        QELApp::initializeObjTypes();
    for (const ObjClassRow& r : metaDatabase().objClasses())
        if (!findObjType(r.cid.c_str())) {
            auto* type = new ObjType(ObjTypeID(r.cid.c_str(), r.label.empty() ? r.descr.c_str() : r.label.c_str()));
            addObjType(type);
            type->initialize(this);
        }
    registerObjTypeCallbacks(known);
}

// Type attributes are loaded on demand: the callback registered here lets
// objTypeAttrLookupCallback fetch a value when a lookup on the type misses. first must be the
// number of types already registered.
void QELClientApp::registerObjTypeCallbacks(size_t first)
{
    QELClientAppLock lock(*this);
    const ObjTypeList& types = objTypes();
    for (size_t i = first; i < types.size(); ++i)
        if (ObjType* type = types[i])
            type->addCallback(QELAttributeContainer::lookupCallback, this, &QELClientApp::objTypeAttrLookupCallback,
                              0);
}

QELLinkVAttribute* QELClientApp::objTypeLinkVAttribute(const ObjType& type, uint32_t attrID)
{
    QELClientAppLock lock(*this);
    // Called for its effect, not its result: on a miss objTypeAttrLookupCallback runs and, for a
    // link-valued attribute, fills m_typeLinkVValues under the type id and attribute id.
    // Attributes of other kinds get no entry and give nullptr. The map keeps ownership of what is
    // returned.
    type.findAttribute(attrID); // loads it on a miss
    auto it = m_typeLinkVValues.find({type.objTypeID().id(), attrID});
    return it == m_typeLinkVValues.end() ? nullptr : it->second.get();
}

// Answers a missed attribute lookup on an object type: turn the id into a name, check that the
// attribute is static for the type, fetch its value, insert it as a field and hand that back
// through the request. The result is set to null first, so the early returns read as "not found".
void QELClientApp::objTypeAttrLookupCallback(unsigned long, void* data, QELCallbackObj* source)
{
    auto* request = static_cast<QELAttributeLookup*>(data);
    auto* type = dynamic_cast<ObjType*>(source);
    if (!request || !type)
        return;
    QELClientAppLock lock(*this);
    logLine(*this, 0, __LINE__, "QELClientApp::objTypeAttrLookupCallback: begin");
    if (request->result)
        *request->result = nullptr;
    const char* name = idToString(request->id);
    // Attributes that the meta database does not list as static for this type end here, without a
    // request for a value.
    if (!name || !metaDatabase().objStatic(type->asString().c_str(), name))
        return;
    ReqSvrClient* rpc = RPCClient();
    tagQELVARIANT* value = nullptr;
    QELVField* field = nullptr;
    try {
        if (rpc &&
            rpc->FindObjTypeAttr(type->objTypeID().id(), static_cast<int32_t>(request->id), &value) ==
                QEL_RET_SUCCESS &&
            value) {
            auto* f = new QELVField();
            if (!f->fromXmitToTarget(static_cast<int32_t>(request->id), value)) {
                f->Release();
            } else {
                // From here on the type holds the field. field is set only now, so a non-null
                // value tells the catch block that the attribute has to be taken out of the type
                // again.
                type->insertAttribute(f);
                field = f;
                if (f->type() == QELV_QELLinkVAttribute) {
                    // The field keeps the text, while this second object supplies the links. Its
                    // owner (the type) and its container (the field) are what
                    // linkVAttrIteratorCallback reads to know which attribute to ask for, so both
                    // must be set before it is iterated.
                    auto linkV = std::make_unique<QELLinkVAttribute>(type, f->asString());
                    linkV->setContainer(f);
                    linkV->addCallback(QELLinkVAttribute::iteratorCallback, this,
                                       &QELClientApp::linkVAttrIteratorCallback, 0);
                    m_typeLinkVValues[{type->objTypeID().id(), request->id}] = std::move(linkV);
                }
                // Attached after the value has been read in, so loading is not mistaken for a
                // change; later assignments go to the server through it.
                f->addCallback(QELVariant::updateCallback, this, &QELClientApp::objTypeAttrAssignmentCallback, 0);
            }
        }
    } catch (...) {
        if (field)
            type->removeAttribute(request->id);
        field = nullptr;
    }
    QELXmit::release(value);
    if (request->result)
        *request->result = field;
    logLine(*this, 0, __LINE__, "QELClientApp::objTypeAttrLookupCallback: return");
}

// Runs once the field already has its new value, and sends that to the server. If it is not
// accepted, the field is set back: to the value before the assignment when there is no client, or
// to the server's current value after a refusal. Without a client and without a login, the local
// assignment stands.
void QELClientApp::objTypeAttrAssignmentCallback(unsigned long, void*, QELCallbackObj* source)
{
    auto* field = dynamic_cast<QELVField*>(source);
    auto* type = field ? dynamic_cast<ObjType*>(field->getContainer()) : nullptr;
    if (!type)
        return;
    QELClientAppLock lock(*this);
    logLine(*this, 0, __LINE__, "QELClientApp::objTypeAttrAssignmentCallback: begin");
    ReqSvrClient* rpc = RPCClient();
    tagQELVFIELD x{};
    tagQEL_RET r = QEL_RET_FAILED;
    try {
        if (rpc && field->fromTargetToXmit(&x))
            r = rpc->SetObjTypeAttr(type->objTypeID().id(), &x, 0);
    } catch (...) {
        r = QEL_RET_FAILED;
    }
    QELVField::freeXmit(&x);
    if (!rpc && LoggedIn()) {
        // Never sent: refused as the server would, the type keeps its value.
        QELCallResult::Record(QELCallResult(int(r), "The request server cannot be reached.",
                                            QELString("change the value of attribute ") << field->id() << " of type "
                                                                                       << type->asString()));
        if (const QELVariant* before = ValueBeforeAssignment(*field)) {
            // A copy, so the value no longer depends on what before points to while the field is
            // being assigned.
            const QELVariant kept = *before;
            // The callback is taken off around the assignment; otherwise putting the old value
            // back would enter this function again and be treated as another change.
            field->removeCallback(QELVariant::updateCallback, this, &QELClientApp::objTypeAttrAssignmentCallback, 0);
            *field = kept;
            field->addCallback(QELVariant::updateCallback, this, &QELClientApp::objTypeAttrAssignmentCallback, 0);
        }
    }
    if (r != QEL_RET_SUCCESS && rpc) {
        // The type shows the server's value again.
        logLine(*this, 2, __LINE__,
                refusal("objTypeAttrAssignmentCallback",
                        QELString("the value of attribute ") << field->id() << " of type " << type->asString(), r));
        tagQELVARIANT* value = nullptr;
        QELVariant v(field->type());
        // Asked only after refusal() has run, so the reason recorded there belongs to the refused
        // SetObjTypeAttr and not to this request.
        tagQEL_RET back = rpc->FindObjTypeAttr(type->objTypeID().id(), static_cast<int32_t>(field->id()), &value);
        if (back == QEL_RET_SUCCESS && value && v.fromXmitToTarget(value)) {
            field->removeCallback(QELVariant::updateCallback, this, &QELClientApp::objTypeAttrAssignmentCallback, 0);
            *field = v;
            field->addCallback(QELVariant::updateCallback, this, &QELClientApp::objTypeAttrAssignmentCallback, 0);
        }
        QELXmit::release(value);
    }
    logLine(*this, 0, __LINE__, "QELClientApp::objTypeAttrAssignmentCallback: return");
}

// Supplies the links when a link-valued type attribute is iterated, asking the server on each
// call. The type id comes from the value's owner and the attribute id from the field that contains
// it. A failed request or conversion adds nothing to the caller's list.
void QELClientApp::linkVAttrIteratorCallback(unsigned long, void* data, QELCallbackObj* source)
{
    auto* out = static_cast<QELLinkV*>(data);
    auto* value = dynamic_cast<QELLinkVAttribute*>(source);
    auto* type = value ? dynamic_cast<ObjType*>(value->owner()) : nullptr;
    auto* holder = value ? dynamic_cast<QELVField*>(value->getContainer()) : nullptr;
    if (!out || !type || !holder)
        return;
    QELClientAppLock lock(*this);
    logLine(*this, 0, __LINE__, "QELClientApp::linkVAttrIteratorCallback: begin");
    ReqSvrClient* rpc = RPCClient();
    tagLINKV* found = nullptr;
    try {
        if (rpc &&
            rpc->FindObjTypeLinkVAttributeLinkV(type->objTypeID().id(), static_cast<int32_t>(holder->id()),
                                                &found) == QEL_RET_SUCCESS &&
            found) {
            QELLinkV links;
            if (links.fromXmitToTarget(found)) {
                QELLinkVIterator it(links, ".*");
                // The base class files each link in memory without a request, as the server
                // already has it. The caller's list gets a copy of the filed link, not of the
                // received one, and a link that could not be filed is left out.
                while (const QELLink* l = it())
                    if (QELLinkPtr made = QELApp::createLink(l->linkType().c_str(), l->src(), l->dst(),
                                                             static_cast<uint32_t>(l->flags())))
                        out->push_back(*made);
            }
        }
    } catch (...) {
    }
    // Reached after an exception as well, which ends the filling but does not leave the callback;
    // links added before it stay in the list.
    QELXmit::release(found);
    logLine(*this, 0, __LINE__, "QELClientApp::linkVAttrIteratorCallback: return");
}
