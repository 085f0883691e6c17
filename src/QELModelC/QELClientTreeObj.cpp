/*
 * Keeps a tree object in memory in step with its counterpart on the request server. Children,
 * attributes and the links of link-vector attributes are fetched when asked for and merged into
 * the model. A local write to a field raises an update callback that sends the value on, while
 * values that come from the server are stored with that callback taken off, so they are not sent
 * back. Tree operations take the client lock, make sure the object is no longer pending creation,
 * and let the server decide before the model changes. Refusals are kept in QELCallResult for the
 * caller to read.
 */
#include "QELClientTreeObj.h"

#include <algorithm>
#include <cctype>
#include <strings.h>
#include <unordered_set>
#include <vector>

#include "QELClientApp.h"
#include "QELCallResult.h"
#include "QELClientAppLock.h"
#include "QELInvokeMethodException.h"
#include "QELLinkArgV.h"
#include "QELLog.h"
#include "QELMutexRelease.h"
#include "QELPendingCreatePrompt.h"
#include "QELVFieldV.h"
#include "ReqSvrClient.h"
#include "ValueBeforeAssignment.h"
#include "XCMETHOD_PARAMS.h"

// Key of the callback that addAttrCallbacks raises with the field as data once the field is wired
// to its object.
const char* const QELClientTreeObj::postAttribLookup = "postAttribLookup";

namespace {
// One log line, written under the client lock.
void logLine(int level, int line, const QELString& text)
{
    // Tested before the lock is taken, so a suppressed line does not wait for the client lock.
    if (!QELLog::ShouldOutput(level))
        return;
    QELClientAppLock lock;
    QELLog::Write(level, "QELClientTreeObj.cpp", line, text);
}

// Holds a reference on an object for a scope (the object may be dropped
// from the store while the locks are given back).
class RefHold {
public:
    // The object must not be null: it is used at once.
    explicit RefHold(QELObject* o) : m_o(o) { m_o->AddRef(); }
    ~RefHold() { m_o->Release(); }
    // A copy would release the same reference a second time.
    RefHold(const RefHold&) = delete;
    RefHold& operator=(const RefHold&) = delete;

private:
    QELObject* m_o;
};

// An object's id and its new parent's in transmit form, for a scope.
struct XmitIdPair {
    // Both ids start zeroed, and the destructor frees them together.
    tagSTRUCT_OBJID obj{}, parent{};
    XmitIdPair(const ObjID& o, const ObjID& p)
    {
        o.fromTargetToXmit(&obj);
        p.fromTargetToXmit(&parent);
    }
    // The pair must outlive the server call that uses it. moveObjTo and copyObjTo therefore open a
    // block around the call, and the ids are freed on leaving it, also by an exception.
    ~XmitIdPair()
    {
        ObjID::freeXmit(&obj);
        ObjID::freeXmit(&parent);
    }
};

// Whether values of the attribute are secrets: its name, or the meta
// database's name for its id, holds "password".
bool isSecretAttribute(uint32_t attrID, QELString name)
{
    // A name passed in is used as it is; the id is looked up only when the name is empty.
    if (name.empty() && g_theQELAbstractApp)
        if (const char* n = g_theQELAbstractApp->idToString(attrID))
            name = n;
    static const std::string word = "password";
    // Finds the word anywhere in the name and in any case, so "UserPassword" matches. Only the
    // characters of the name are lowered, so the word itself must stay in lower case. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    auto it = std::search(name.begin(), name.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != name.end();
}

// Written to the log in place of a secret value.
constexpr const char* kHidden = "(hidden)";
} // namespace

// ---- construction ----------------------------------------------------------

QELClientTreeObj::QELClientTreeObj() : QELTreeObj()
{
    QELClientAppLock lock;
    QELTreeObj::m_bEnableNotification = 1;
    registerLookup();
}

QELClientTreeObj::QELClientTreeObj(const char* name, const ObjType& type, const ObjID& id)
    : QELTreeObj(name, type, id)
{
    QELClientAppLock lock;
    QELTreeObj::m_bEnableNotification = 0;
    registerLookup();
}

QELClientTreeObj::QELClientTreeObj(const QELTreeObj& other) : QELTreeObj(other)
{
    QELClientAppLock lock;
    QELTreeObj::m_bEnableNotification = 0;
    registerLookup();
}

QELClientTreeObj::QELClientTreeObj(const QELClientTreeObj& other)
    : QELTreeObj(other), m_bPendingCreate(other.m_bPendingCreate)
{
}

QELClientTreeObj& QELClientTreeObj::operator=(const QELClientTreeObj& other)
{
    if (this != &other) {
        QELTreeObj::operator=(other);
        m_bPendingCreate = other.m_bPendingCreate;
    }
    return *this;
}

QELClientTreeObj::~QELClientTreeObj() = default;

void QELClientTreeObj::registerLookup()
{
    // The object listens to its own attribute container. The callback's data is a
    // QELAttributeLookup, through which attributeLookupCallback hands the field back.
    addCallback(QELAttributeContainer::lookupCallback, this, &QELClientTreeObj::attributeLookupCallback, 0);
}

QELClientApp* QELClientTreeObj::clientApp()
{
    // Null when there is no application or when its instance is not a client application; callers
    // have to test for it.
    return g_theQELAbstractApp ? dynamic_cast<QELClientApp*>(g_theQELAbstractApp->instance()) : nullptr;
}

// ---- pending creation --------------------------------------------------------

int QELClientTreeObj::CheckForPendingCreate(bool mayAsk)
{
    QELClientAppLock lock;
    // The result is 1 when the caller may go on and 0 when it must give up. An object that is not
    // pending costs no server call.
    if (!IsPendingCreate())
        return 1;
    RefHold hold(this);
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    int result = 1;
    tagSTRUCT_OBJID xid{};
    m_id.fromTargetToXmit(&xid);
    // The flag is tested again on each pass because the locks are given back while the operator is
    // asked. If another thread clears it meanwhile, the loop ends with result still 1.
    while (IsPendingCreate()) {
        logLine(0, __LINE__, "QELClientTreeObj::CheckForPendingCreate: begin");
        tagQEL_RET r = QEL_RET_FAILED;
        tagLOB* lob = nullptr;
        // Tells a call that returned from one that threw or was never made. The status alone
        // cannot, as it starts out as QEL_RET_FAILED.
        bool asked = false;
        if (rpc) {
            try {
                r = rpc->FindObj(&xid, &lob);
                asked = true;
            } catch (...) {
            }
            // Only the status matters here; the object data that came with it is dropped at once.
            app->freeXmit(nullptr, &lob);
        }
        if (!asked) {
            logLine(2, __LINE__,
                    "FAILED: Attempted to check pending create status on server for " + m_id.asString() +
                        ", operation FAILED.");
            result = 0;
            break;
        }
        // Any status other than pending ends the wait. Clearing the flag lets later calls return
        // at the top without asking the server.
        if (r != QEL_RET_PENDING) {
            SetPendingCreate(0);
            logLine(0, __LINE__, QELString("QELClientTreeObj::CheckForPendingCreate: return=") << result);
            break;
        }
        // Callbacks pass false and so never open a prompt. The flag stays set, and the next call
        // asks the server again.
        if (!mayAsk) {
            logLine(2, __LINE__,
                    "QELClientTreeObj::CheckForPendingCreate: " + m_id.asString() +
                        " is pending creation by the Application Server; not asked inside a callback.");
            result = 0;
            break;
        }
        // Milliseconds to wait before the operator is asked; it starts at 0 in case there is no
        // registry key to read it from.
        unsigned long retryTime = 0;
        if (QELRegKey* key = app->regKey())
            key->GetValue("PendingCreateRetryTime", retryTime);
        QELString text = QELString::format(
            "The %s: %s object is pending creation by the Application Server.  Would you like to Retry or Cancel "
            "the current operation?",
            m_type ? m_type->descr().c_str() : "", m_name.c_str());
        // Cancel is the default so that a process without an installed prompt gives up instead of
        // looping without end.
        QELPendingCreatePrompt::Answer answer = QELPendingCreatePrompt::Cancel;
        if (auto prompt = QELPendingCreatePrompt::installed()) {
            // Neither the client lock nor the model lock is held while the
            // operator is asked or the retry time passes.
            QELMutexRelease client(app->mutex());
            std::unique_ptr<QELMutexRelease> model;
            // The model lock is given back separately only when the model's application is another
            // object than the client's; otherwise the same mutex would be released twice.
            if (g_theQELAbstractApp && g_theQELAbstractApp != app)
                model = std::make_unique<QELMutexRelease>(g_theQELAbstractApp->mutex());
            prompt->wait(std::chrono::milliseconds(retryTime));
            answer = prompt->ask("Veltrix", text, QELPendingCreatePrompt::kStyle);
        }
        // Retry goes back to the loop condition and then to the server, not straight to success.
        if (answer == QELPendingCreatePrompt::Retry) {
            logLine(0, __LINE__, "Awaiting Pending create on " + m_id.asString() + ", retrying...");
            continue;
        }
        logLine(0, __LINE__, "Awaiting Pending create on " + m_id.asString() + ", canceled by user.");
        result = 0;
        break;
    }
    // The loop is left by break and not by return, so that the id converted before it is freed
    // here.
    ObjID::freeXmit(&xid);
    return result;
}

// ---- child list, parent --------------------------------------------------------

int QELClientTreeObj::getChildList(QELTreeObjV*& children)
{
    QELClientAppLock lock;
    // With the default argument the operator may be prompted, and both locks may be given back
    // meanwhile. Anything read from the model before this call could be out of date after it.
    if (!CheckForPendingCreate())
        return 0;
    logLine(0, __LINE__, "QELClientTreeObj::getChildList gained control");
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    if (!rpc)
        return 0;
    // Notification is off while the list is merged. The earlier setting is kept and put back
    // below, so a call made with notification already off leaves it off.
    int wasEnabled = app->EnableNotification(0);
    tagLOBLIST* objects = nullptr;
    tagLINKV* links = nullptr;
    int result = 0;
    try {
        tagSTRUCT_OBJID xid{};
        m_id.fromTargetToXmit(&xid);
        logLine(0, __LINE__, "QELClientTreeObj::getChildList: getting child list for object " + m_id.asString());
        // Without success the result stays 0 and the caller's pointer is not set.
        if (rpc->GetChildList(&xid, &objects, &links) == QEL_RET_SUCCESS)
            result = mergeChildList(objects, links, children);
        ObjID::freeXmit(&xid);
    } catch (...) {
        result = 0;
    }
    // Stands after the catch, so that a failed fetch also restores notification. The early returns
    // above come before it was switched off.
    app->EnableNotification(wasEnabled);
    // Both lists belong to this method; mergeChildList only reads them.
    app->freeXmit(nullptr, &objects);
    QELXmit::release(links);
    return result;
}

// Brings the fetched objects and links into the model and sets children to this object's own list,
// which the object keeps. Returns 1 when the list can be used, 0 without a client application or
// an object list.
int QELClientTreeObj::mergeChildList(const tagLOBLIST* objects, const tagLINKV* links, QELTreeObjV*& children)
{
    QELClientAppLock lock;
    QELClientApp* app = clientApp();
    if (!app || !objects)
        return 0;
    if (!m_children) {
        m_children = new QELChildObjV(this);
    } else if (m_children->entries() == objects->count) {
        // Equal counts end the merge early: with 12 entries held and 12 objects delivered, neither
        // the objects nor the links are read.
        children = m_children;
        return 1;
    }
    children = m_children;
    // Each new member is looked for in the list first (here and as its
    // parent link is made): by id, not by a scan of thousands.
    QELChildObjV::Indexed indexed(*m_children);
    std::unordered_set<ObjID> childIDs;
    if (links) {
        logLine(0, __LINE__, QELString("QELClientTreeObj::getChildList: #links=") << links->count);
        for (uint32_t i = 0; i < links->count; ++i) {
            const tagLINK& l = links->links[i];
            // Flag 2 marks a child link. Only the targets of such links that start at this object
            // count as its children; the reply may hold other objects too, and those do not enter
            // the list.
            if ((l.flags & 2) && ObjID(l.src) == m_id)
                childIDs.insert(ObjID(l.dst));
        }
        logLine(0, __LINE__,
                QELString("QELClientTreeObj::getChildList: ")
                    << "#objects(" << objects->count << "), " << "#links(" << links->count << "), "
                    << "#children(" << static_cast<unsigned long>(childIDs.size()) << ")");
    }
    for (uint32_t i = 0; i < objects->count; ++i) {
        QELTreeObj* obj = nullptr;
        // An object that cannot be converted is skipped and the others still go in.
        if (!app->fromXmitToTarget(&objects->lobs[i], nullptr, &obj) || !obj)
            continue;
        // A new object whose parent link the model knew already (the first
        // child link of a list loaded before) joined the list as it was made.
        if (childIDs.count(obj->objID()) && !m_children->findValue(obj->objID()))
            m_children->insert(obj);
    }
    if (links)
        for (uint32_t i = 0; i < links->count; ++i) {
            const tagLINK& l = links->links[i];
            // All links of the reply are recorded, not just those to children. The QELApp
            // qualification calls the base version directly, past any override in the client
            // application, since these links come from the server and need not be sent to it.
            app->QELApp::createLink(l.linkType ? l.linkType : "", ObjID(l.src), ObjID(l.dst),
                                    static_cast<uint32_t>(l.flags));
        }
    return 1;
}

unsigned long QELClientTreeObj::numChildren() const
{
    QELClientAppLock lock;
    unsigned long n = 0;
    // Counts child links in memory. It needs neither the child list nor a server call, and knows
    // no more children than those whose links are loaded.
    for (const QELLinkPtr& l : m_sourceLinks)
        if (l && (l->flags() & 2))
            ++n;
    return n;
}

const QELAbstractObj* QELClientTreeObj::parent() const
{
    QELClientAppLock lock;
    // A parent already known is returned as it is; the links are searched only without one.
    if (const QELAbstractObj* p = QELTreeObj::parent())
        return p;
    for (const QELLinkPtr& l : m_targetLinks) {
        if (!l || !(l->flags() & 1))
            continue;
        QELClientApp* app = clientApp();
        // A const method caches what it finds: the parent is stored, and the object may join its
        // parent's list. The cast makes that possible, and the client lock covers the change.
        auto* self = const_cast<QELClientTreeObj*>(this);
        if (QELAbstractObj* p = app ? app->findObj(l->src()) : nullptr) {
            self->setParent(p);
            // A child link also puts the object in the parent's loaded list.
            if (auto* tp = dynamic_cast<QELTreeObj*>(p); tp && (l->flags() & 2))
                if (QELChildObjV* list = tp->childList(); list && !list->findValue(m_id))
                    list->insert(self);
        }
        // Only the first parent link is tried, whether or not its source object was found.
        break;
    }
    return m_parent;
}

// ---- attributes --------------------------------------------------------------

bool QELClientTreeObj::insertAttribute(QELVField* field)
{
    if (!field)
        return false;
    if (QELClientApp* app = clientApp()) {
        app->NoRPCVFieldUpdate(field, this);
        return true;
    }
    // No client application: keep the field as a plain in-memory object does.
    return QELAttributeContainer::insertAttribute(field);
}

bool QELClientTreeObj::holdPackedFields(QELFieldPack::Ptr& pack)
{
    QELClientApp* app = clientApp();
    if (!app || !pack)
        return false;
    QELVariant name;
    // The name is read before the base class gets the pack, because the pack is passed by
    // reference and may be taken over.
    const bool named = pack->peek(app->nameAttrID(), name);
    if (!QELAttributeContainer::holdPackedFields(pack))
        return false;
    // Keeps the object's name equal to its name attribute, which would otherwise stay unread
    // inside the pack.
    if (named)
        setName(name.asString());
    return true;
}

std::recursive_mutex* QELClientTreeObj::fieldsMutex() const
{
    // The mutex QELClientAppLock takes.
    QELAbstractApp* app = g_theQELAbstractApp ? g_theQELAbstractApp->instance() : nullptr;
    // Without an application there is no mutex to share, and the caller gets null.
    return app ? &app->mutex() : nullptr;
}

QELString QELClientTreeObj::valueForLog(const QELVField& field)
{
    // Text for the log only: a secret attribute is replaced before its value is turned into text.
    return isSecretAttribute(field.id(), field.name()) ? QELString(kHidden) : field.asString();
}

QELString QELClientTreeObj::valueForLog(uint32_t attrID, const tagQELVARIANT* value)
{
    // The empty name makes isSecretAttribute look the name up by id.
    return isSecretAttribute(attrID, QELString()) ? QELString(kHidden) : QELVariant::logText(value);
}

// Registers static functions that carry no object. That is what lets fields of different objects
// share one list: the object is found from the field when the callback runs.
void QELClientTreeObj::addFieldCallbacks(QELCallbackObj& o, bool preCast)
{
    o.addCallback(QELVariant::updateCallback, &fieldUpdated, 0);
    if (preCast)
        o.addCallback(QELVariant::preCastCallback, &fieldPreCast, 0);
}

// Entry 0 holds the update callback alone, entry 1 the pre-cast callback as well. Both are built
// on the first call, and the language runs that initialization once even when several threads
// arrive together.
const QELCallbackObj& QELClientTreeObj::fieldCallbacks(bool preCast)
{
    // Made once and kept to the end of the process: fields share their list.
    static const QELCallbackObj* const made[2] = {[] {
                                                      auto* o = new QELCallbackObj;
                                                      addFieldCallbacks(*o, false);
                                                      return o;
                                                  }(),
                                                  [] {
                                                      auto* o = new QELCallbackObj;
                                                      addFieldCallbacks(*o, true);
                                                      return o;
                                                  }()};
    return *made[preCast ? 1 : 0];
}

void QELClientTreeObj::addAttrCallbacks(QELVField& field)
{
    QELClientAppLock lock;
    // Must come before any callback can run, because holderOf finds the object through the field's
    // container.
    field.setContainer(this);
    // The link-vector value is made when it is first asked for
    // (linkVAttribute); one made for an earlier field is made anew now.
    if (field.type() == QELV_QELLinkVAttribute && m_linkVValues && m_linkVValues->count(field.id()))
        makeLinkVValue(field);
    bool preCast = false;
    if (m_type) {
        QELClientApp* app = clientApp();
        const ObjAttrRow* row =
            app ? app->metaDatabase().objAttr(m_type->asString().c_str(), static_cast<int32_t>(field.id())) : nullptr;
        // Flag 1 of the meta data row asks for the pre-cast callback, which reads the value from
        // the server anew. Without a type or a row the field gets the update callback alone.
        preCast = row && (row->flags & 1);
        // Typed before the callbacks go on, so that giving an empty field its type is not taken
        // for a write.
        typeUnsetField(field, row);
    }
    // A field without callbacks yet (one just read from the server) takes
    // the registrations every such field gets at once.
    if (!field.shareCallbacksOf(fieldCallbacks(preCast)))
        addFieldCallbacks(field, preCast);
    // Raised last, so that listeners see a field with its container, type and callbacks in place.
    callCallbacks(postAttribLookup, &field);
}

void QELClientTreeObj::addMadeFieldCallbacks()
{
    QELClientAppLock lock;
    // A callback may add fields: the list is taken first.
    std::vector<QELVField*> made;
    made.reserve(madeAttributes().entries());
    for (const auto& [id, f] : madeAttributes())
        made.push_back(f);
    // Each field gets the same wiring as one fetched by attributeLookupCallback, and
    // postAttribLookup is raised for each.
    for (QELVField* f : made)
        addAttrCallbacks(*f);
}

QELLinkVAttribute* QELClientTreeObj::linkVAttribute(uint32_t attrID)
{
    QELClientAppLock lock;
    QELVField* f = findAttribute(attrID);
    // Null for an attribute that is missing or is not a link vector. A pointer that is returned
    // stays owned by this object.
    if (!f || f->type() != QELV_QELLinkVAttribute)
        return nullptr;
    if (m_linkVValues) {
        auto it = m_linkVValues->find(attrID);
        // A stored value is good only while its container is the field held now. If the field was
        // replaced under the same id, the value belongs to the old one.
        if (it != m_linkVValues->end() && it->second->getContainer() == f)
            return it->second.get();
        // Removed before addAttrCallbacks runs. That method rebuilds a value it finds for the id,
        // and the last line here would then build it a second time.
        if (it != m_linkVValues->end())
            m_linkVValues->erase(it);
    }
    addAttrCallbacks(*f);
    return makeLinkVValue(*f);
}

QELLinkVAttribute* QELClientTreeObj::makeLinkVValue(QELVField& field)
{
    // The field's text is the specifier of the link types and classes, such as "ATRC:MNO2:NOTE".
    auto value = std::make_unique<QELLinkVAttribute>(this, field.asString());
    value->setContainer(&field);
    // No links are fetched yet; they come from the server when the value raises its iterator
    // callback.
    value->addCallback(QELLinkVAttribute::iteratorCallback, this, &QELClientTreeObj::linkVAttrIteratorCallback, 0);
    if (!m_linkVValues)
        m_linkVValues = std::make_unique<std::map<uint32_t, std::unique_ptr<QELLinkVAttribute>>>();
    auto& slot = (*m_linkVValues)[field.id()];
    // Replaces and destroys an earlier value for the same id, so pointers to it must not be used
    // any more.
    slot = std::move(value);
    return slot.get();
}

// Answers a lookup for one attribute by fetching all attributes of the object. The reply is first
// converted completely, then merged into the fields already held, and the requested field is
// returned through the request.
void QELClientTreeObj::attributeLookupCallback(unsigned long, void* data, QELCallbackObj*)
{
    auto* request = static_cast<QELAttributeLookup*>(data);
    if (!request)
        return;
    QELClientAppLock lock;
    // Returns without touching the request's result, so the requester has to set that to null
    // beforehand.
    if (!CheckForPendingCreate(false))
        return;
    logLine(0, __LINE__, "QELClientTreeObj::attributeLookupCallback: begin. gained control");
    // Kept to notice at the end whether the merge left fewer attributes than there were.
    const size_t before = numAttributes();
    if (request->result)
        *request->result = nullptr;
    QELVField* found = nullptr;
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    // An attribute that the meta data does not list for this type is not worth a server call; the
    // result stays null.
    if (!rpc || !m_type ||
        !app->metaDatabase().objAttr(m_type->asString().c_str(), static_cast<int32_t>(request->id)))
        return;
    // Collects the new fields apart from those held, so that a failure halfway leaves the held
    // attributes as they were.
    std::vector<QELVField*> fresh;
    tagQELVFIELDV* reply = nullptr;
    try {
        tagSTRUCT_OBJID xid{};
        m_id.fromTargetToXmit(&xid);
        if (rpc->FindObjAttrs(&xid, &reply) != QEL_RET_SUCCESS || !reply)
            throw QELException(__FILE__, __LINE__, "QELClientTreeObj", "attributeLookupCallback", "RPC failed");
        for (uint32_t i = 0; i < reply->count; ++i) {
            auto* f = new QELVField();
            if (!f->fromXmitToTarget(&reply->fields[i])) {
                f->Release();
                continue;
            }
            // Typed before it is compared with a field already held.
            typeUnsetField(*f, app->metaDatabase().objAttr(m_type->asString().c_str(), static_cast<int32_t>(f->id())));
            // Only provisional: the merge below may find that the object already holds this
            // attribute.
            if (f->id() == request->id)
                found = f;
            fresh.push_back(f);
        }
        ObjID::freeXmit(&xid);
    } catch (...) {
        logLine(1, __LINE__,
                "QELClientTreeObj::attributeLookupCallback(): failed to reload attributes from server. Adding old "
                "attributes back.");
        // The fields converted before the failure belong to nobody else and are released. found
        // may point to one of them and has to be cleared as well.
        for (QELVField* f : fresh)
            f->Release();
        fresh.clear();
        found = nullptr;
    }
    // Reached after success and failure alike. The merge below works on the converted fields and
    // no longer needs the reply.
    QELVFieldV::freeXmit(reply);
    QELXmit::freeBytes(reply);
    for (QELVField* f : fresh) {
        // A field already held takes the server's value in place, so that
        // whoever holds it (a bound control) keeps a live field.
        if (QELVField* present = heldAttribute(f->id())) {
            // The requester must get the held field, because the new one is released a few lines
            // below.
            if (f == found)
                found = present;
            // The casts compare the two as plain values. An equal value is not assigned, so
            // listeners hear nothing when nothing changed.
            if (static_cast<const QELVariant&>(*present) != static_cast<const QELVariant&>(*f))
                assignSilently(*present, *f);
            f->Release();
            continue;
        }
        addAttrCallbacks(*f);
        // The base version is called because this class's own insertAttribute goes through the
        // client application. The field is not released here: its first reference passes to the
        // container.
        QELAttributeContainer::insertAttribute(f);
    }
    if (request->result)
        *request->result = found;
    if (numAttributes() < before)
        logLine(4, __LINE__, "QELClientTreeObj::attributeLookupCallback(): failed to reload attributes from server.");
    if (!found)
        logLine(2, __LINE__, "QELClientTreeObj::attributeLookupCallback: ERROR return");
    else if (QELLog::ShouldOutput(0))
        logLine(0, __LINE__, "QELClientTreeObj::attributeLookupCallback: return." + valueForLog(*found));
}

// True only when the meta data gives NULL, in any case, as the attribute's default. A missing
// application, type or row gives false, and a null value is then sent in its usual form.
bool QELClientTreeObj::startsUnset(const QELVField& field) const
{
    QELClientApp* app = clientApp();
    const ObjAttrRow* row =
        app && m_type ? app->metaDatabase().objAttr(m_type->asString().c_str(), static_cast<int32_t>(field.id()))
                      : nullptr;
    // The default that SQL writes as no value.
    return row && ::strcasecmp(row->defaultValue.c_str(), "NULL") == 0;
}

void QELClientTreeObj::typeUnsetField(QELVField& field, const ObjAttrRow* row) const
{
    // Only a field with neither type nor value is changed; one that has either is left alone.
    if (!row || field.type() != QELV_NONE || !field.isNull())
        return;
    QELClientApp* app = clientApp();
    const AttrTypeRow* type = app ? app->metaDatabase().attrType(row->type) : nullptr;
    // The range test keeps the cast within the variant types. The result is a null of the
    // attribute's native type, so a later write is made to a typed field.
    if (type && type->nativeType >= QELV_BYTE && type->nativeType <= QELV_LAST)
        field.setValueSilently(QELVariant(static_cast<tagQELVARIANT_TYPE>(type->nativeType)));
}

void QELClientTreeObj::assignSilently(QELVField& field, const QELVariant& value)
{
    // Without this the assignment would come back through fieldUpdated and send the server its own
    // value. Only this one callback is taken off, so other listeners still hear the change. It
    // must be added again with the same function and word.
    field.removeCallback(QELVariant::updateCallback, &QELClientTreeObj::fieldUpdated, 0);
    field = value;
    field.addCallback(QELVariant::updateCallback, &QELClientTreeObj::fieldUpdated, 0);
}

namespace {
// Goes from the callback's source to the field and on to its container. Null when the source is
// not a field or its container is not a client tree object.
QELClientTreeObj* holderOf(QELCallbackObj* field)
{
    auto* f = dynamic_cast<QELVField*>(field);
    return f ? dynamic_cast<QELClientTreeObj*>(f->getContainer()) : nullptr;
}
} // namespace

void QELClientTreeObj::fieldUpdated(unsigned long word, void* data, QELCallbackObj* field)
{
    // The holder is looked up at each call, since the registration is shared and names no object.
    // A field without a holder is left alone.
    if (QELClientTreeObj* holder = holderOf(field))
        holder->fieldUpdatedCallback(word, data, field);
}

void QELClientTreeObj::fieldPreCast(unsigned long word, void* data, QELCallbackObj* field)
{
    if (QELClientTreeObj* holder = holderOf(field))
        holder->fieldPreCastCallback(word, data, field);
}

// Puts the server's current value back into a field after a refused write. If that cannot be read,
// the value held before the write is used, when there is one.
void QELClientTreeObj::restoreServerValue(QELVField& field, ReqSvrClient& rpc, const std::optional<QELVariant>& confirmed)
{
    tagSTRUCT_OBJID xid{};
    m_id.fromTargetToXmit(&xid);
    tagQELVARIANT* value = nullptr;
    tagQEL_RET r = rpc.FindObjAttr(&xid, static_cast<int32_t>(field.id()), &value);
    // Starts as a null of the field's own type, so the field keeps its type when the server has no
    // value.
    QELVariant v(field.type()); // the server holds no value: a null one
    // A value that arrives but cannot be converted counts as a failed read; otherwise a null would
    // be shown as if the server held none.
    if (r == QEL_RET_SUCCESS && value && !v.fromXmitToTarget(value))
        r = QEL_RET_FAILED;
    QELXmit::release(value);
    if (r == QEL_RET_SUCCESS || r == 3 /* not found: no value on the server */) {
        assignSilently(field, v);
        return;
    }
    logLine(2, __LINE__,
            QELString("QELClientTreeObj::fieldUpdatedCallback: the server's value of attribute ")
                << field.id() << " of " << m_id.asString() << " could not be read back, return=" << int(r)
                << (confirmed ? "; the value held before the write is kept" : ""));
    // The model never shows a value the server did not take.
    if (confirmed)
        assignSilently(field, *confirmed);
}

// Sends a local write to the server. By now the field already holds the new value, so each refusal
// has to undo it: a write that was never sent goes back to the earlier value, and one the server
// refused goes back to what the server holds.
void QELClientTreeObj::fieldUpdatedCallback(unsigned long, void*, QELCallbackObj* source)
{
    auto* field = dynamic_cast<QELVField*>(source);
    if (!field)
        return;
    QELClientAppLock lock;
    // The value before this write: the last one the server confirmed.
    std::optional<QELVariant> confirmed;
    // Null when no earlier value is known; then there is nothing to put back.
    if (const QELVariant* before = ValueBeforeAssignment(*field))
        confirmed = *before;
    auto* owner = dynamic_cast<QELAbstractObj*>(field->getContainer());
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    // A write that is never sent is refused as one the server refused: the
    // writer finds why, and the field shows the value it held before.
    auto unsent = [&](tagQEL_RET status, const QELString& why) {
        QELString name = field->name();
        if (name.empty() && app)
            if (const char* n = app->idToString(field->id()))
                name = n;
        QELCallResult::Record(
            QELCallResult(int(status), why, "change " + name + " of " + (owner ? owner->name() : m_name)));
        logLine(2, __LINE__,
                QELString("QELClientTreeObj::fieldUpdatedCallback: the value of ") << name << " (" << field->id()
                    << ") of " << m_id.asString() << " was not sent: " << why);
        // Restores a field of this object or of none; a field that another object holds is not
        // touched here.
        if (confirmed && (!owner || owner == this))
            assignSilently(*field, *confirmed);
    };
    if (!rpc) {
        // A model that holds no session keeps its values in memory only.
        if (app && app->LoggedIn())
            unsent(QEL_RET_FAILED, "The request server cannot be reached.");
        return;
    }
    // Asks without a prompt, as this runs inside a callback. An object still pending refuses the
    // write, and the writer finds QEL_RET_PENDING as its status.
    if (!CheckForPendingCreate(false)) {
        unsent(QEL_RET_PENDING, "The object is still being created by the server.");
        return;
    }
    if (!owner) {
        unsent(QEL_RET_FAILED, "The value belongs to no object.");
        return;
    }
    logLine(0, __LINE__, "QELClientTreeObj::fieldUpdatedCallback: begin");
    tagSTRUCT_OBJID xid{};
    tagQELVFIELD xfield{};
    tagQEL_RET r = QEL_RET_FAILED;
    try {
        owner->objID().fromTargetToXmit(&xid);
        // If the field cannot be converted, the status stays QEL_RET_FAILED and the write is
        // handled as refused.
        if (field->fromTargetToXmit(&xfield)) {
            // A null number would arrive as 0 (its arm has no null): an
            // attribute that starts unset is written without a value.
            if (field->isNull() && xfield.value && startsUnset(*field)) {
                QELXmit::release(xfield.value);
                // Cleared because freeXmit below would otherwise release the value again.
                xfield.value = nullptr;
            }
            r = rpc->SetObjAttr(&xid, &xfield, 0);
        }
    } catch (...) {
        // An exception must not reach the code that assigned the field; it becomes an ordinary
        // refusal.
        r = QEL_RET_FAILED;
    }
    QELVField::freeXmit(&xfield);
    ObjID::freeXmit(&xid);
    if (r != QEL_RET_SUCCESS) {
        // The operator sees the refusal: the field shows the server's value
        // again (its other listeners hear the change back), and the writer
        // finds the server's reason (QELCallResult).
        const QELString reason = ReqSvrClient::LastReason();
        QELString name = field->name();
        if (name.empty())
            if (const char* n = app->idToString(field->id()))
                name = n;
        QELCallResult::Record(QELCallResult(int(r), reason, "change " + name + " of " + owner->name()));
        logLine(2, __LINE__,
                QELString("QELClientTreeObj::fieldUpdatedCallback: the server refused the value of ") << name << " ("
                    << field->id() << ") of " << owner->objID().asString() << ", return=" << int(r) << ", "
                    << reason);
        // The reason was taken and recorded first, because reading the value back is another
        // server call and could replace the last reason.
        if (owner == this)
            restoreServerValue(*field, *rpc, confirmed);
    }
    logLine(0, __LINE__, "QELClientTreeObj::fieldUpdatedCallback: return");
}

// Refreshes a field from the server when its pre-cast callback is raised. If the server cannot be
// asked or gives no value, the field keeps the one it has.
void QELClientTreeObj::fieldPreCastCallback(unsigned long, void*, QELCallbackObj* source)
{
    auto* field = dynamic_cast<QELVField*>(source);
    if (!field)
        return;
    QELClientAppLock lock;
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    if (!rpc)
        return;
    tagSTRUCT_OBJID xid{};
    m_id.fromTargetToXmit(&xid);
    tagQELVARIANT* value = nullptr;
    try {
        if (rpc->FindObjAttr(&xid, static_cast<int32_t>(field->id()), &value) == QEL_RET_SUCCESS && value) {
            QELVariant v;
            // Stored silently, as the value was just read from the server and must not be written
            // back. An equal value is left alone to spare the listeners.
            if (v.fromXmitToTarget(value) && static_cast<const QELVariant&>(*field) != v)
                assignSilently(*field, v);
        }
    } catch (...) {
    }
    QELXmit::release(value);
}

// Fills the QELLinkV passed as data with the links of one link-vector attribute. Errors are logged
// and not passed on, so the caller sees a vector without the missing links.
void QELClientTreeObj::linkVAttrIteratorCallback(unsigned long, void* data, QELCallbackObj* source)
{
    auto* out = static_cast<QELLinkV*>(data);
    auto* value = dynamic_cast<QELLinkVAttribute*>(source);
    QELClientAppLock lock;
    if (!CheckForPendingCreate(false))
        return;
    logLine(0, __LINE__, "QELClientTreeObj::linkVAttrIteratorCallback: gained control");
    QELClientApp* app = clientApp();
    // makeLinkVValue set the field as the value's container, and the field's id tells the server
    // which attribute is meant.
    auto* holder = value ? dynamic_cast<QELVField*>(value->getContainer()) : nullptr;
    tagLOBLIST* objects = nullptr;
    tagLINKV* links = nullptr;
    try {
        ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
        // Thrown to the handler below, so that this failure is logged and cleaned up like a failed
        // call.
        if (!holder || !rpc || !out)
            throw QELException(__FILE__, __LINE__, "QELClientTreeObj", "linkVAttrIteratorCallback", "RPC failed");
        tagSTRUCT_OBJID xid{};
        if (!m_id.fromTargetToXmit(&xid))
            throw QELException::format(__FILE__, __LINE__, "QELClientTreeObj", "linkVAttrIteratorCallback",
                                       "Could not xmit object id %s", m_id.asString().c_str());
        if (rpc->FindObjLinkVAttributeLinkV(&xid, static_cast<int32_t>(holder->id()), &objects, &links) !=
            QEL_RET_SUCCESS)
            throw QELException(__FILE__, __LINE__, "QELClientTreeObj", "linkVAttrIteratorCallback", "RPC failed");
        if (objects && links) {
            logLine(1, __LINE__,
                    QELString("QELClientTreeObj::linkVAttrIteratorCallback: ")
                        << "#objects(" << objects->count << "), " << "#links(" << links->count << ")");
            for (uint32_t i = 0; i < objects->count; ++i) {
                QELTreeObj* o = nullptr;
                // The objects are brought into the model before the links that join them; the
                // pointer itself is not needed.
                app->fromXmitToTarget(&objects->lobs[i], nullptr, &o);
            }
            const QELMetaDatabase& meta = app->metaDatabase();
            // The specifier names classes that the ends are of, or derive from
            // ("ATRC:MNO2:NOTE" holds the notes of every managed object).
            for (uint32_t i = 0; i < links->count; ++i) {
                const tagLINK& l = links->links[i];
                const char* type = l.linkType ? l.linkType : "";
                QELLinkPtr made = app->QELApp::createLink(type, ObjID(l.src), ObjID(l.dst),
                                                          static_cast<uint32_t>(l.flags));
                // Every link is recorded in the model, but only one that matches the specifier in
                // type and in the classes of both ends is given to the caller.
                if (made && value->holds(meta, type, static_cast<uint16_t>(l.src.classNum),
                                         static_cast<uint16_t>(l.dst.classNum)))
                    out->push_back(*made);
            }
        }
    } catch (const QELException& e) {
        logLine(4, __LINE__,
                "QELClientTreeObj::linkVAttrIteratorCallback: " +
                    (e.messages().empty() ? QELString() : e.messages().front().text));
    } catch (...) {
        logLine(4, __LINE__, "QELClientTreeObj::linkVAttrIteratorCallback: caught general exception");
    }
    // Stands after the handlers, so a call that failed halfway also releases what it received.
    if (app)
        app->freeXmit(nullptr, &objects);
    QELXmit::release(links);
    logLine(0, __LINE__, "QELClientTreeObj::linkVAttrIteratorCallback: return");
}

int QELClientTreeObj::reloadAttributes(unsigned long attributeId, ...)
{
    // This id stands for no attribute; the overload by name uses it for a name that cannot be
    // resolved.
    if (attributeId == 0xFFFFFFFFul)
        return 0;
    QELClientAppLock lock;
    logLine(0, __LINE__,
            QELString("QELClientTreeObj::reloadAttributes(): starting with ")
                << numAttributes() << " attributes.  Reloading attributes from server.");
    QELVField* result = nullptr;
    // The request names one attribute, but the lookup fetches them all. The field found is not
    // passed on.
    QELAttributeLookup request{static_cast<uint32_t>(attributeId), &result};
    attributeLookupCallback(0, &request, this);
    logLine(0, __LINE__,
            QELString("QELClientTreeObj::reloadAttributes(): returning with ") << numAttributes() << " attributes.");
    // Counts the attributes held now, including those from before, so it is no sign that the fetch
    // succeeded.
    return static_cast<int>(numAttributes());
}

int QELClientTreeObj::reloadAttributes(const char* attributeName, ...)
{
    QELClientApp* app = clientApp();
    // Without an application or a name the id becomes the "no attribute" value and nothing is
    // fetched.
    uint32_t id = app && attributeName ? app->stringToId(attributeName) : 0xFFFFFFFFu;
    if (id == 0xFFFFFFFFu)
        return 0;
    return reloadAttributes(static_cast<unsigned long>(id));
}

// ---- tree operations -----------------------------------------------------------

bool QELClientTreeObj::renameObj(const char* newName)
{
    QELClientAppLock lock;
    if (!newName || !CheckForPendingCreate())
        return false;
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    if (!rpc)
        return false;
    tagSTRUCT_OBJID xid{};
    m_id.fromTargetToXmit(&xid);
    // The server is asked first. The model takes the new name only after success, so a refusal
    // leaves both with the old one.
    tagQEL_RET r = rpc->RenameObj(&xid, newName);
    ObjID::freeXmit(&xid);
    if (r != QEL_RET_SUCCESS) {
        const QELString reason = ReqSvrClient::LastReason();
        QELCallResult::Record(QELCallResult(int(r), reason, "rename " + name() + " to " + newName));
        logLine(2, __LINE__,
                QELString("QELClientTreeObj::renameObj: the server refused to rename ")
                    << m_id.asString() << ", return=" << int(r) << ", " << reason);
        return false;
    }
    // The base version changes the name in memory alone; a call to this class's own method would
    // ask the server again.
    return QELTreeObj::renameObj(newName);
}

namespace {
// Records why obj cannot be moved or copied below newParent, refused here
// without asking the server: the caller still reads why, as it would from
// the server.
void refusePlacing(const QELAbstractObj& obj, const QELAbstractObj& newParent, const QELString& operation)
{
    // A move is refused either for the type or for the position. If the new parent could take a
    // copy, the type is not the obstacle and the position must be. For a refused copy the first
    // text applies, as canCopyObjTo was already false.
    const QELString why = !obj.canCopyObjTo(&newParent)
                              ? newParent.name() + " cannot hold an object of this type."
                              : QELString("An object cannot be moved below itself or one of its descendants.");
    QELCallResult::Record(QELCallResult(4, why, operation));  // 4: refused
    logLine(2, __LINE__, "QELClientTreeObj: refused to " + operation + ": " + why);
}
}  // namespace

// Moves on the server first, then repeats the move in memory in three steps: the parent, the
// parent links, and the name if one was given.
QELTreeObj* QELClientTreeObj::moveObjTo(QELAbstractObj* newParent, const char* name)
{
    QELClientAppLock lock;
    if (!newParent || !CheckForPendingCreate())
        return nullptr;
    // Checked in memory first, so an impossible move costs no server call.
    if (!canMoveObjTo(newParent)) {
        refusePlacing(*this, *newParent, "move " + m_name + " to " + newParent->name());
        return nullptr;
    }
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    if (!rpc)
        return nullptr;
    tagQEL_RET r;
    {
        XmitIdPair ids(m_id, newParent->objID());
        r = rpc->MoveObjTo(&ids.obj, &ids.parent, name);
    }
    if (r != QEL_RET_SUCCESS) {
        const QELString reason = ReqSvrClient::LastReason();
        QELCallResult::Record(QELCallResult(int(r), reason, "move " + m_name + " to " + newParent->name()));
        logLine(2, __LINE__,
                QELString("QELClientTreeObj::moveObjTo: the server refused to move ")
                    << m_id.asString() << " to " << newParent->objID().asString() << ", return=" << int(r) << ", "
                    << reason);
        return nullptr;
    }
    if (!QELTreeObj::moveObjTo(newParent))
        return nullptr;
    // The parent links now start at the new parent, as on the server.
    std::vector<QELLink> old;
    for (const QELLinkPtr& l : m_targetLinks)
        if (l && (l->flags() & 1) && !(l->src() == newParent->objID()))
            old.push_back(*l);
    for (const QELLink& l : old) {
        app->QELApp::deleteLink(app->QELApp::findLink(l.linkType().c_str(), l.src(), l.dst()));
        // The new link keeps the type and flags of the old one; only its source changes. Both
        // calls use the base versions, since the server has already made the move.
        app->QELApp::createLink(l.linkType().c_str(), newParent->objID(), m_id, static_cast<uint32_t>(l.flags()));
    }
    if (old.empty() && m_type && newParent->objType()) {
        // The parent link was not in memory: the one the meta data permits.
        auto rows = app->metaDatabase().objLinkIterator(nullptr, newParent->objType()->asString().c_str(),
                                                        m_type->asString().c_str());
        while (const ObjLinkRow* row = rows())
            if (row->flags & 1) {
                app->QELApp::createLink(row->linkType.c_str(), newParent->objID(), m_id,
                                        static_cast<uint32_t>(row->flags));
                // The first permitted link with flag 1 is enough; going on could create several
                // parent links.
                break;
            }
    }
    // A null or empty name keeps the present one. The server got the name with the move, so only
    // the model is renamed here.
    if (name && *name)
        QELTreeObj::renameObj(name);
    return this;
}

QELTreeObj* QELClientTreeObj::copyObjTo(QELAbstractObj* newParent, const char* name)
{
    QELClientAppLock lock;
    if (!newParent || !CheckForPendingCreate())
        return nullptr;
    if (!canCopyObjTo(newParent)) {
        refusePlacing(*this, *newParent, "copy " + m_name + " to " + newParent->name());
        return nullptr;
    }
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    if (!rpc)
        return nullptr;
    // A null or empty name means the object's own. The result is needed twice: for the server call
    // and to find the copy afterwards.
    const QELString copyName = name && *name ? QELString(name) : m_name;
    tagQEL_RET r;
    {
        XmitIdPair ids(m_id, newParent->objID());
        tagOBJID_CONTEXT context{};
        app->makeContext(ObjID(), context);
        r = rpc->CopyObjTo(&ids.obj, &ids.parent, copyName.c_str(), &context);
        // Cleared whatever the status, before the refusal is looked at.
        QELXmit::clear(context);
    }
    if (r != QEL_RET_SUCCESS) {
        const QELString reason = ReqSvrClient::LastReason();
        QELCallResult::Record(QELCallResult(int(r), reason, "copy " + m_name + " to " + newParent->name()));
        logLine(2, __LINE__,
                QELString("QELClientTreeObj::copyObjTo: the server refused to copy ")
                    << m_id.asString() << " to " << newParent->objID().asString() << ", return=" << int(r) << ", "
                    << reason);
        return nullptr;
    }
    // The copy as the server made it: the newest child of that name and
    // class under the new parent.
    QELTreeObjV* children = nullptr;
    // The server's reply names no new object, so the new parent's children are read to find it. If
    // that fails the result is null although the copy exists on the server.
    if (!newParent->getChildList(children) || !children)
        return nullptr;
    QELTreeObj* copy = nullptr;
    // The object itself is excluded because a copy under the same parent can have the same name
    // and class. Among several matches the highest number wins: of 17 and 42, the copy is 42.
    for (QELTreeObj* c : *children)
        if (c && c != this && c->name() == copyName && c->objID().classNum() == m_id.classNum() &&
            (!copy || copy->objID().objNum() < c->objID().objNum()))
            copy = c;
    return copy;
}

bool QELClientTreeObj::deleteObj()
{
    QELClientAppLock lock;
    if (!CheckForPendingCreate())
        return false;
    QELClientApp* app = clientApp();
    // Deletion is left to the client application as a whole; without one the answer is false.
    return app && app->deleteObj(this);
}

QELTreeObj* QELClientTreeObj::createChild(const char* name, const ObjType& type, QELVFieldV& fields,
                                          QELLinkArgV& linkArgs)
{
    QELClientAppLock lock;
    if (!CheckForPendingCreate())
        return nullptr;
    logLine(0, __LINE__, "QELClientTreeObj::createChild: begin. gained control");
    QELClientApp* app = clientApp();
    if (!app)
        return nullptr;
    QELString linkType;
    int32_t flags = 1;
    const QELString myCode = m_type ? m_type->asString() : QELString();
    auto rows = app->metaDatabase().objLinkIterator(nullptr, myCode.c_str(), type.asString().c_str());
    // The first meta data row that links this type to the child's type decides the link type and
    // flags. Without a row the link type stays empty and the flags stay 1.
    if (const ObjLinkRow* row = rows()) {
        linkType = row->linkType;
        flags = row->flags;
    }
    // Adds to the caller's own vector, so one that is used for a second child already holds this
    // entry.
    linkArgs.insert(QELLinkArg(linkType, QELLinkArg::DST, m_id, flags));
    // The cast also gives null when the new object is not a tree object, and the caller then sees
    // a failure.
    auto* child = dynamic_cast<QELTreeObj*>(app->createObj(name, type, fields, linkArgs));
    if (child)
        logLine(0, __LINE__,
                "QELClientTreeObj::createChild: return" + child->objID().asString() + ", " + child->name());
    else
        logLine(0, __LINE__, "QELClientTreeObj::createChild: ERROR return=NULL");
    return child;
}

QELTreeObj* QELClientTreeObj::createChild(const char* name, const ObjType& type)
{
    QELClientAppLock lock;
    if (!CheckForPendingCreate())
        return nullptr;
    QELVFieldV fields;
    QELLinkArgV linkArgs;
    // The other overload takes the lock and checks for pending creation again. That works because
    // the client lock's mutex is recursive.
    return createChild(name, type, fields, linkArgs);
}

// ---- server methods --------------------------------------------------------------

void QELClientTreeObj::invokeMethodImpl(const MethodRow& method, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                                        unsigned long* status, QELString* message)
{
    logLine(0, __LINE__,
            QELString("QELClientTreeObj::invokeMethodImpl(") << method.name << "(" << method.id << "))");
    // The result pointer must arrive empty: on failure whatever it points to is released here,
    // which would destroy a block of the caller's own.
    if (!out || *out)
        throw QELInvokeMethodException(__FILE__, __LINE__, "QELClientTreeObj", "invokeMethodImpl",
                                       "METHOD_RESULTS** is NULL or points to non-NULL when invoking method",
                                       static_cast<uint32_t>(method.id), -1);
    QELClientApp* app = clientApp();
    ReqSvrClient* rpc = app ? app->RPCClient() : nullptr;
    tagSTRUCT_OBJID xid{};
    m_id.fromTargetToXmit(&xid);
    uint32_t localStatus = 0;
    char* localMessage = nullptr;
    // Without a connection the call counts as failed and ends in the same exception as a refused
    // one.
    tagQEL_RET r = rpc ? rpc->InvokeObjectMethod(&xid, method.id, in, out, &localStatus, &localMessage)
                       : QEL_RET_FAILED;
    // Status and message are handed over before the exception can be thrown, so a caller that
    // catches it still has them. The message stays unchanged when the server sent none.
    if (status)
        *status = localStatus;
    if (message && localMessage)
        *message = localMessage;
    if (r == QEL_RET_SUCCESS)
        ReqSvrClient::Free(localMessage);
    else {
        // Nothing of a failed call stays with the caller.
        XCMETHOD_PARAMS::release(*out);
        *out = nullptr;
        // The server's own words, when it gave any, are what the operator reads.
        const QELString reason = localMessage ? QELString(localMessage) : ReqSvrClient::LastReason();
        // Freed only after its text was copied into the reason.
        ReqSvrClient::Free(localMessage);
        QELInvokeMethodException e(__FILE__, __LINE__, "QELClientTreeObj", "invokeMethodImpl",
                                   QELString::format("RPC error %d invoking method", int(r)) +
                                       (reason.empty() ? QELString() : ": " + reason),
                                   static_cast<uint32_t>(method.id), int(r));
        // The refusal travels with the exception, so whoever catches it has the status, the reason
        // and the name of the method together.
        e.setRefusal(QELCallResult(int(r), reason, "run the method " + method.name));
        throw e;
    }
    // An empty result is turned into null, so a caller that gets a block finds at least one value
    // in it.
    if (*out && (*out)->count == 0) {
        XCMETHOD_PARAMS::release(*out);
        *out = nullptr;
    }
    logLine(0, __LINE__, "QELClientTreeObj::invokeMethodImpl(). return.");
}
