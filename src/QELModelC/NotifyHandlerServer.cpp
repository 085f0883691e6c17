/*
 * Keeps the objects held by this process in step with changes that arrive as RPC calls. Create
 * registers the protocol and interfaces, Run serves them on a thread of its own, and Stop ends and
 * joins that thread. Each incoming call asks processHandler for its target. The handlers that
 * change the model run in one of two frames, handle or attributeWalk, which hold the model lock
 * and fire the callback, where there is one, before the walk, so listeners still see the old
 * state.
 */
#include "NotifyHandlerServer.h"

#include "QELClientApp.h"
#include "QELClientTreeObj.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkV.h"
#include "QELLog.h"
#include "QELNotifyInterfaces.h"

namespace {

// Null when there is no application object or when it is of another class; both frames then answer
// QEL_RET_FAILED.
QELLOBApp* lobApp() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Thrown inside a walk: the handler answers 2.
struct HandlerFailure {};

void log(int level, int line, const QELString& text)
{
    QELLog::Write(level, "NotifyHandlerServer", line, text);
}

// "[0000170003,101,[5,"PROD"]]"
QELString elementText(const tagOBJATTRCHANGE& e)
{
    QELString s;
    s << '[' << ObjID(e.id).asString() << ',' << e.attrID << ','
      << QELClientTreeObj::valueForLog(static_cast<uint32_t>(e.attrID), e.value) << ']';
    return s;
}

// The common frame of the model-changing handlers: status 0, the model lock
// for the whole run, the callback fired before anything changes.
template <class Rec, class Walk>
tagQEL_RET handle(const char* callback, Rec* rec, error_status_t* status, Walk walk)
{
    if (status)
        *status = 0;
    QELLOBApp* app = lobApp();
    if (!app)
        return QEL_RET_FAILED;
    QELLOBAppLock lock;
    // Fired even for a null record, which the callback then receives; only the walk is left out,
    // as it reads rec->count without a test.
    if (callback)
        app->callCallbacks(callback, rec);
    if (!rec)
        return QEL_RET_SUCCESS;
    try {
        // A throw ends the walk but undoes nothing: when the second of three elements fails, the
        // first stays applied, the third is not reached and the answer is QEL_RET_FAILED.
        walk(*app);
    } catch (...) {
        return QEL_RET_FAILED;
    }
    return QEL_RET_SUCCESS;
}

// Null both for an id that is not in memory and for an object of another class, so the callers
// treat the two alike.
QELLOBObj* inMemory(QELLOBApp& app, const tagSTRUCT_OBJID& x)
{
    return dynamic_cast<QELLOBObj*>(app.findObjInMemory(ObjID(x)));
}

} // namespace

NotifyHandlerServer::NotifyHandlerServer() = default;

NotifyHandlerServer::~NotifyHandlerServer()
{
    // Joins the server thread before the members go; destroying a std::thread that is still
    // joinable would end the process.
    Stop();
    if (auto* client = g_theQELAbstractApp ? dynamic_cast<QELClientApp*>(g_theQELAbstractApp->instance()) : nullptr)
        if (client->NotifyHandler() == this)
            client->SetNotifyHandler(nullptr);
}

// Handed to the interfaces as a function instead of a fixed object, so a handler set or cleared
// later is picked up by the next call. Null when there is no client application or it has no
// handler.
QELNotifyHandler* NotifyHandlerServer::processHandler()
{
    auto* client = g_theQELAbstractApp ? dynamic_cast<QELClientApp*>(g_theQELAbstractApp->instance()) : nullptr;
    if (!client)
        return nullptr;
    // Asked once for each notice that came in, before it is applied.
    client->NoticeArriving();
    return client->NotifyHandler();
}

// Run calls this each time, so a server already created answers true at once. m_created is set
// only after the last step; after a failure the next call goes through the steps from the start.
bool NotifyHandlerServer::Create(const char* name, void* context)
{
    if (m_created)
        return true;
    if (!ServerBase::Create(name, context))
        return false;
    if (!AddProtocol("ncalrpc", nullptr, 20))
        return false;
    if (!AddInterface(QELNotifyInterfaces::ModelNotifications(&NotifyHandlerServer::processHandler)) ||
        !AddInterface(QELNotifyInterfaces::Probes(&NotifyHandlerServer::processHandler)) ||
        !AddInterface(QELNotifyInterfaces::Invalidations(&NotifyHandlerServer::processHandler)))
        return false;
    if (!Init("/.:/NotifyHandler_"))
        return false;
    m_created = true;
    return true;
}

bool NotifyHandlerServer::Run(unsigned minThreads, unsigned maxCalls, unsigned dontWait)
{
    if (!Create("NotifyHandler", nullptr))
        return false;
    // Joinable means started and not yet joined by Stop; a second Run then starts nothing and its
    // arguments are ignored.
    if (m_thread.joinable())
        return true;
    try {
        // dontWait is not passed on: the server thread serves until Stop.
        (void)dontWait;
        m_thread = std::thread([this, minThreads, maxCalls] {
            // An exception that leaves a thread's function ends the process, so it is turned into
            // a result: 0 when the base Run answers true, 1 when false, 0xFFFFFFFF when it throws.
            try {
                m_threadResult = ServerBase::Run(minThreads, maxCalls, 0) ? 0 : 1;
            } catch (...) {
                m_threadResult = 0xFFFFFFFFu;
            }
        });
    } catch (...) {
        return false;
    }
    return true;
}

bool NotifyHandlerServer::Stop()
{
    bool ok = true;
    // The stop request goes before the join, which would otherwise wait for a base Run that nobody
    // has told to end. Not to be called on the server thread itself, since a thread cannot join
    // itself.
    if (IsRunning() || m_thread.joinable())
        ok = ServerBase::Stop();
    if (m_thread.joinable())
        m_thread.join();
    return ok;
}

// ---- model notifications ------------------------------------------------------------------

tagQEL_RET NotifyHandlerServer::OnNotifyCreateObj(tagNOTIFYORIGIN*, tagCREATEOBJNOTIFYV* rec, error_status_t* status)
{
    return handle(QELLOBApp::NotifyCreateObjCallback, rec, status, [&](QELLOBApp& app) {
        for (uint32_t i = 0; i < rec->count; ++i) {
            const tagLOB* lob = rec->items ? rec->items[i].lob : nullptr;
            if (!lob)
                throw HandlerFailure();
            if (QELLOBObj* known = inMemory(app, lob->id)) {
                // Already here: its attributes are read again.
                if (auto* inst = dynamic_cast<QELClientTreeObj*>(known->instance()); inst && inst->objType()) {
                    auto rows = app.objAttrIterator(inst->objType()->asString().c_str());
                    if (const ObjAttrRow* row = rows())
                        inst->reloadAttributes(row->name.c_str(), nullptr);
                }
                continue;
            }
            // Nobody shows the object unless a parent of it is in memory.
            bool parentKnown = false;
            // Stops at the first parent found. A record without parent links leaves parentKnown
            // false, so its object is skipped and not counted as a failure.
            if (lob->parentLinks)
                for (uint32_t k = 0; k < lob->parentLinks->count && !parentKnown; ++k)
                    parentKnown = inMemory(app, lob->parentLinks->links[k].src) != nullptr;
            if (!parentKnown)
                continue;
            QELTreeObj* made = nullptr;
            if (!app.fromXmitToTarget(lob, nullptr, &made) || !made)
                throw HandlerFailure();
            auto* obj = static_cast<QELLOBObj*>(made);
            bool done = false;
            // Walks a copy, as the calls in the body reach into the application and could change
            // the object's own link list during the loop. done limits the notice to one: with two
            // parents in memory, the first link whose source is found fires it and the second is
            // passed over.
            for (const QELLinkPtr& l : std::vector<QELLinkPtr>(obj->targetLinks())) {
                if (!l || done || !app.findObjInMemory(l->src()))
                    continue;
                QELTreeObj* inst = obj->instance();
                const ObjType* lobType = app.objTypeLOB();
                if (inst->objType() && lobType && !lob->links && inst->objType() == lobType) {
                    // An entry of a business view: the object it stands for.
                    QELString source = inst->objType()->asString() + "-" + std::to_string(inst->objID().objNum());
                    QELLinkV links(64);
                    app.findLinks("LOBL", source.c_str(), nullptr, links);
                }
                done = true;
                app.notifyOfCreateObj(obj, nullptr);
            }
        }
    });
}

tagQEL_RET NotifyHandlerServer::OnNotifyDeleteObj(tagNOTIFYORIGIN*, tagOBJIDV* rec, error_status_t* status)
{
    // The callback comes before the walk, so its listeners can still find the objects that are
    // about to be removed.
    return handle(QELLOBApp::NotifyDeleteObjCallback, rec, status, [&](QELLOBApp& app) {
        for (uint32_t i = 0; i < rec->count; ++i) {
            QELLOBObj* obj = inMemory(app, rec->ids[i]);
            if (!obj)
                continue; // not shown here
            if (!app.deleteObjInMemory(obj))
                throw HandlerFailure();
        }
    });
}

tagQEL_RET NotifyHandlerServer::OnNotifyRenameObj(tagNOTIFYORIGIN*, tagRENAMEOBJNOTIFYV* rec, error_status_t* status)
{
    return handle(QELLOBApp::NotifyRenameObjCallback, rec, status, [&](QELLOBApp& app) {
        for (uint32_t i = 0; i < rec->count; ++i) {
            QELLOBObj* obj = inMemory(app, rec->items[i].id);
            if (!obj)
                continue;
            QELTreeObj* inst = obj->instance();
            // The rename runs with the object's callbacks on even if they were off; the former
            // state is put back before a failure is thrown. The qualified call runs the base
            // class's code and not an override; a null new name skips it and counts as a failure.
            const bool enabled = inst->callbacksEnabled();
            inst->enableCallbacks();
            bool ok = rec->items[i].newName && inst->QELTreeObj::renameObj(rec->items[i].newName);
            if (!enabled)
                inst->disableCallbacks();
            if (!ok)
                throw HandlerFailure();
        }
    });
}

tagQEL_RET NotifyHandlerServer::OnNotifyCopyObjTo(tagNOTIFYORIGIN*, tagCOPYOBJNOTIFYV* rec, error_status_t* status)
{
    // The model is not changed: the callback carries the information.
    return handle(QELLOBApp::NotifyCopyObjToCallback, rec, status, [](QELLOBApp&) {});
}

tagQEL_RET NotifyHandlerServer::OnNotifyMoveObjTo(tagNOTIFYORIGIN*, tagMOVEOBJNOTIFYV* rec, error_status_t* status)
{
    return handle(QELLOBApp::NotifyMoveObjToCallback, rec, status, [](QELLOBApp&) {});
}

tagQEL_RET NotifyHandlerServer::OnNotifyCreateLinks(tagNOTIFYORIGIN*, tagLINKV* rec, error_status_t* status)
{
    // The walk answers no value, so a link that could not be made is noted here and ends the walk
    // without a throw; links made before it stay. A failure of the frame itself takes precedence
    // at the end.
    tagQEL_RET result = QEL_RET_SUCCESS;
    tagQEL_RET r = handle(QELLOBApp::NotifyCreateLinksCallback, rec, status, [&](QELLOBApp& app) {
        QELClientApp* client = app.clientApp();
        for (uint32_t i = 0; i < rec->count; ++i) {
            const QELLink link(rec->links[i]);
            // A link that is already there is not made again. The qualified calls run QELApp's own
            // code, past any override in the client class.
            if (client->QELApp::findLink(link.linkType().c_str(), link.src(), link.dst()))
                continue;
            QELLinkPtr made = client->QELApp::createLink(link.linkType().c_str(), link.src(), link.dst(),
                                                         static_cast<uint32_t>(link.flags()));
            if (!made) {
                result = QEL_RET_FAILED;
                return;
            }
            // A new child of a parent whose child list is shown.
            auto* src = dynamic_cast<QELLOBObj*>(app.findObjInMemory(link.src()));
            auto* dst = dynamic_cast<QELLOBObj*>(app.findObjInMemory(link.dst()));
            // Both ends must be in memory, the source must have a child list, and it must be the
            // target's parent. A link between objects that are not parent and child thus adds no
            // child.
            if (src && dst && src->lobChildren() && dst->instance()->QELTreeObj::parent() == src->instance())
                src->insertChild(dst);
        }
    });
    return r != QEL_RET_SUCCESS ? r : result;
}

tagQEL_RET NotifyHandlerServer::OnNotifyDeleteLinks(tagNOTIFYORIGIN*, tagLINKV* rec, error_status_t* status)
{
    return handle(QELLOBApp::NotifyDeleteLinksCallback, rec, status, [&](QELLOBApp& app) {
        QELClientApp* client = app.clientApp();
        for (uint32_t i = 0; i < rec->count; ++i) {
            const QELLink link(rec->links[i]);
            if (QELLinkPtr known = client->QELApp::findLink(link.linkType().c_str(), link.src(), link.dst()))
                client->QELApp::deleteLink(known);
        }
    });
}

// The frame of the two attribute handlers: every element in its own guard.
namespace {
template <class Apply>
tagQEL_RET attributeWalk(const char* name, const char* callback, tagOBJATTRCHANGEV* rec, error_status_t* status,
                         Apply apply)
{
    if (status)
        *status = 0;
    QELLOBApp* app = lobApp();
    if (!app)
        return QEL_RET_FAILED;
    log(0, __LINE__, QELString(name) + " blocking ");
    QELLOBAppLock lock;
    log(0, __LINE__, QELString(name) + " gained control");
    if (callback)
        app->callCallbacks(callback, rec);
    tagQEL_RET result = QEL_RET_SUCCESS;
    for (uint32_t i = 0; rec && i < rec->count; ++i) {
        const tagOBJATTRCHANGE& e = rec->items[i];
        // The guard is inside the loop: when the second of three elements throws, the first and
        // third are still applied and the answer is QEL_RET_FAILED.
        try {
            QELString line = QELString(name) + ": " + elementText(e) + ": ";
            QELLOBObj* obj = inMemory(*app, e.id);
            if (!obj) {
                line += "object not in memory";
            } else {
                log(0, __LINE__, QELString(name) + " processing object: " + ObjID(e.id).asString());
                // The text only completes the log line; whatever it says, the element counts as
                // handled unless apply throws.
                line += apply(*app, *obj, e);
            }
            // Only cuts, as resize on its own would also lengthen a shorter line: 300 characters
            // become 255, 80 stay 80.
            if (line.size() > 255)
                line.resize(255);
            log(0, __LINE__, line);
        } catch (...) {
            result = QEL_RET_FAILED;
            log(4, __LINE__, QELString(name) + " caught unknown exception");
        }
    }
    if (result == QEL_RET_SUCCESS)
        log(0, __LINE__, QELString(name) + " returned " + std::to_string(result));
    else
        log(1, __LINE__, QELString(name) + " FAILED; returned " + std::to_string(result));
    return result;
}
} // namespace

tagQEL_RET NotifyHandlerServer::QELOnNotifyObjAttrsChange(tagNOTIFYORIGIN*, tagOBJATTRCHANGEV* rec,
                                                          error_status_t* status)
{
    return attributeWalk("QELOnNotifyObjAttrsChange", QELLOBApp::NotifyObjAttrsChangeCallback, rec, status,
                         [](QELLOBApp& app, QELLOBObj& obj, const tagOBJATTRCHANGE& e) -> QELString {
                             // In memory only: no load from the server. A field
                             // still packed is made now, with its callbacks.
                             QELTreeObj* inst = obj.instance();
                             QELVField* present = inst->heldAttribute(static_cast<uint32_t>(e.attrID));
                             if (!present)
                                 return "attribute not in memory";
                             QELVField field;
                             // A value that cannot be translated is reported in the log line only
                             // and does not make the handler fail.
                             if (!field.fromXmitToTarget(e.attrID, e.value))
                                 return "error translating vfield";
                             // Compared as plain variants through the base class. An equal value
                             // ends here, so a repeated notice causes no second update.
                             if (static_cast<const QELVariant&>(field) == static_cast<const QELVariant&>(*present))
                                 return "";
                             log(0, __LINE__,
                                 QELString("QELOnNotifyObjAttrsChange updating the QELVField to id:")
                                     << field.id() << " type :" << static_cast<int>(field.type())
                                     << " value: " << QELClientTreeObj::valueForLog(field));
                             app.clientApp()->NoRPCVFieldUpdate(field, *present, inst);
                             return "updated attribute in memory";
                         });
}

tagQEL_RET NotifyHandlerServer::OnNotifyObjTypeAttrsChange(tagNOTIFYORIGIN*, tagOBJTYPEATTRCHANGEV* rec,
                                                           error_status_t* status)
{
    return handle(QELLOBApp::NotifyObjTypeAttrsChangeCallback, rec, status, [&](QELLOBApp& app) {
        QELClientApp* client = app.clientApp();
        for (uint32_t i = 0; i < rec->count; ++i) {
            const tagOBJTYPEATTRCHANGE& e = rec->items[i];
            ObjType* type = client->QELApp::findObjType(e.objTypeID);
            if (!type)
                continue;
            QELVField* present = type->heldAttribute(static_cast<uint32_t>(e.attrID));
            if (!present)
                continue;
            QELVariant value;
            // A missing or untranslatable value ends the batch here, while types and attributes
            // not in memory are merely passed over.
            if (!e.value || !value.fromXmitToTarget(e.value))
                throw HandlerFailure();
            client->NoRPCVFieldUpdate(QELVField(static_cast<uint32_t>(e.attrID), value), *present, type);
        }
    });
}

// ---- invalidations --------------------------------------------------------------------------

tagQEL_RET NotifyHandlerServer::QELOnNotifyObjsInvalidate(tagNOTIFYORIGIN*, tagOBJIDV*, error_status_t* status)
{
    if (status)
        *status = 0;
    QELLOBAppLock lock;
    log(0, __LINE__, "QELOnNotifyObjsInvalidate is stubbed for now");
    return QEL_RET_SUCCESS;
}

tagQEL_RET NotifyHandlerServer::QELOnNotifyObjAttrsInvalidate(tagNOTIFYORIGIN*, tagOBJATTRCHANGEV* rec,
                                                              error_status_t* status)
{
    // No callback is fired for an invalidation. The value in the record is only logged: the
    // attribute's id selects what is reloaded, and an attribute not held in memory is left alone.
    return attributeWalk("QELOnNotifyObjAttrsInvalidate", nullptr, rec, status,
                         [](QELLOBApp&, QELLOBObj& obj, const tagOBJATTRCHANGE& e) -> QELString {
                             auto* inst = dynamic_cast<QELClientTreeObj*>(obj.instance());
                             if (!inst || !inst->heldAttribute(static_cast<uint32_t>(e.attrID)))
                                 return "attribute not in memory";
                             inst->reloadAttributes(static_cast<unsigned long>(e.attrID), -1L);
                             return "";
                         });
}
