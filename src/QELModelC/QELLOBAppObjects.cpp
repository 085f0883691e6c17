// Object and link operations of the application facade, in terms of
// facades.
#include <vector>

#include "QELClientApp.h"
#include "QELClientTreeObj.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLightweightLOBObj.h"
#include "QELLog.h"
#include "QELVFieldV.h"

// Creates the object through the client application and returns its facade, or null when no tree
// object comes back. The callback is set on the instance so that a change of its id reaches the
// listeners of this application through OnUpdateObjIDCallback.
QELAbstractObj* QELLOBApp::createObj(const char* name, const ObjType& type, const QELVFieldV& fields,
                                     const QELLinkArgV& linkArgs)
{
    QELLOBAppLock lock;
    auto* t = dynamic_cast<QELTreeObj*>(m_clientApp->createObj(name, type, fields, linkArgs));
    if (!t)
        return nullptr;
    QELLOBObj* facade = updateLOBInstance(t);
    t->addCallback(QELAbstractObj::updateObjIDNotify, this, &QELLOBApp::OnUpdateObjIDCallback, 0);
    return facade;
}

// Entry i of the result belongs to objs[i]. A null object, a lightweight one or one whose source
// is not a QELClientTreeObj keeps its place as null instead of being left out.
std::vector<QELClientTreeObj*> QELLOBApp::childSources(const std::vector<QELLOBObj*>& objs)
{
    std::vector<QELClientTreeObj*> sources(objs.size(), nullptr);
    for (size_t i = 0; i < objs.size(); ++i)
        if (objs[i] && !dynamic_cast<QELLightweightLOBObj*>(objs[i]))
            sources[i] = dynamic_cast<QELClientTreeObj*>(objs[i]->childSource());
    return sources;
}

std::vector<bool> QELLOBApp::loadChildLists(const std::vector<QELLOBObj*>& objs)
{
    QELLOBAppLock lock;
    return m_clientApp->getChildLists(childSources(objs));
}

void QELLOBApp::askChildListsAhead(const std::vector<QELLOBObj*>& objs)
{
    QELLOBAppLock lock;
    m_clientApp->askChildListsAhead(childSources(objs));
}

void QELLOBApp::OnUpdateObjIDCallback(unsigned long, void* data, QELCallbackObj*)
{
    QELLOBAppLock lock;
    callCallbacks(QELAbstractObj::updateObjIDNotify, data);
}

// Turns a row of fields into an object. The facade already in memory is updated and returned when
// there is one; otherwise a lightweight object is built from the fields. A row without both cid
// and id, with an unknown class or with an unreadable id gives an empty pointer.
RPQELLOBObj QELLOBApp::createObjFromAttributes(QELVFieldV& fields)
{
    const uint32_t cidID = cidAttrID(), idID = idAttrID();
    const QELVField* cid = nullptr;
    const QELVField* id = nullptr;
    for (const QELVField& f : fields) {
        if (!cid && cidID && f.id() == cidID)
            cid = &f;
        else if (!id && idID && f.id() == idID)
            id = &f;
    }
    if (!cid || !id)
        return RPQELLOBObj();
    const ObjClassRow* cls = objClass(cid->asString().c_str());
    if (!cls)
        return RPQELLOBObj();
    uint32_t number = 0;
    try {
        // A signed field is cast bit for bit, so large ids survive: a stored -2 becomes
        // 4294967294.
        number = id->type() == QELV_LONG ? static_cast<uint32_t>(id->asLong()) : id->asULong();
    } catch (...) {
        return RPQELLOBObj();
    }
    const ObjID objID(number, cls->cno);
    // Classes with the lowest flag bit set skip the search in memory and get a lightweight object.
    if ((cls->flags & 1) == 0) {
        QELLOBAppLock lock; // the facade stays while its fields are put in
        if (auto* facade = dynamic_cast<QELLOBObj*>(findObjInMemory(objID))) {
            QELTreeObj* inst = facade->instance();
            QELVFieldV taken;
            // The swap leaves the caller's fields empty on this path. cid and id were read before
            // it and are not used afterwards.
            taken.swap(fields);
            for (const QELVField& f : taken)
                m_clientApp->NoRPCVFieldUpdate(new QELVField(f), inst);
            facade->AddRef();
            return RPQELLOBObj(facade);
        }
    }
    return RPQELLOBObj(new QELLightweightLOBObj(fields));
}

bool QELLOBApp::deleteObj(QELTreeObj* obj) { return deleteObjImpl(obj, false); }

// Deletes a facade with its loaded subtree. The top call has the server delete the root first; the
// recursive calls for the children pass true and touch memory only. For each object the order is
// parent's list, children, dictionary, instance.
bool QELLOBApp::deleteObjImpl(QELTreeObj* facade, bool inMemoryOnly)
{
    QELLOBAppLock lock;
    auto* f = dynamic_cast<QELLOBObj*>(facade);
    if (!f)
        return false;
    f->AddRef(); // alive to the end, also when the dictionary lets it go
    QELTreeObj* inst = f->instance();
    // Found before the instance can leave memory.
    QELLOBObj* listing = listingParent(f);
    if (!inMemoryOnly) {
        // The server first: a refusal leaves memory as it was. Its delete
        // announces the object and takes the instance out of memory.
        if (!inst || !m_clientApp->deleteObj(inst)) {
            QELLog::Write(4, "QELLOBApp", __LINE__,
                          "QELLOBApp::deleteObj: Could not delete instance for object " +
                              (inst ? inst->objID().asString() : QELString("(none)")));
            f->Release();
            return false;
        }
    }
    if (listing)
        listing->removeChild(f);
    // The loaded subtree goes from memory only: the server deletes it with
    // its root. Listeners hear of the root only.
    std::vector<QELLOBObj*> children;
    // The children are copied out with a reference each, because the recursive call may take them
    // out of this very list while it is walked.
    if (QELChildObjV* list = f->lobChildren())
        for (QELTreeObj* c : *list) {
            c->AddRef();
            children.push_back(static_cast<QELLOBObj*>(c));
        }
    for (QELLOBObj* c : children) {
        // The old setting is put back after each child. One level deeper the saved value is
        // already 0, so notification stays off until the outermost loop restores it.
        int previous = EnableNotification(0);
        deleteObjImpl(c, true);
        EnableNotification(previous);
        c->Release();
    }
    dropFromDictionary(f);
    if (inst && inMemoryOnly) {
        // The qualified calls go to QELApp's own versions and not to an override in the client
        // application. With notification off, as for children, the instance is purged instead of
        // deleted.
        if (IsNotificationEnabled())
            m_clientApp->QELApp::deleteObj(inst);
        else
            m_clientApp->QELApp::purgeObj(inst);
    }
    f->Release();
    return true;
}

QELLinkPtr QELLOBApp::createLink(const char* linkType, const ObjID& src, const ObjID& dst, uint32_t flags)
{
    QELLOBAppLock lock;
    return m_clientApp->createLink(linkType, src, dst, flags);
}

bool QELLOBApp::deleteLink(const QELLinkPtr& link)
{
    QELLOBAppLock lock;
    return m_clientApp->deleteLink(link);
}

QELLinkPtr QELLOBApp::findLink(const char* linkType, const ObjID& src, const ObjID& dst)
{
    QELLOBAppLock lock;
    return m_clientApp->findLink(linkType, src, dst);
}

bool QELLOBApp::findLinks(const char* linkType, const char* srcName, const char* dstName, QELLinkV& links)
{
    QELLOBAppLock lock;
    return m_clientApp->findLinks(linkType, srcName, dstName, links);
}

bool QELLOBApp::notifyLinkOp(const QELAbstractObj& obj, QELLink& link, LINK_OPCODE op) const
{
    QELLOBAppLock lock;
    return m_clientApp->QELAbstractApp::notifyLinkOp(obj, link, op);
}

// The client application searches among instances, so a facade is replaced by its instance first
// and the finds are turned back into facades. result is left alone when the search fails.
bool QELLOBApp::findDescendents(const QELAbstractObj* start, const ObjTypeV& types, const char* pattern,
                                QELTreeObjV& result)
{
    QELLOBAppLock lock;
    if (auto* f = dynamic_cast<const QELLOBObj*>(start))
        start = f->instance();
    QELTreeObjV found(64);
    bool ok = m_clientApp->findDescendents(start, types, pattern, found);
    if (ok)
        CvtObjVToLOBV(found, result);
    found.clear();
    return ok;
}

const char* QELLOBApp::idToString(uint32_t id) const
{
    QELLOBAppLock lock;
    return m_clientApp->idToString(id);
}

uint32_t QELLOBApp::stringToId(const char* name) const
{
    QELLOBAppLock lock;
    return m_clientApp->stringToId(name);
}

// ---- object records -----------------------------------------------------------------------

bool QELLOBApp::fromXmitToTarget(const tagLOB* x, QELTreeObj* target, QELTreeObj** out)
{
    QELLOBAppLock lock;
    // Given a target, the record goes into it, or into its instance when it is a facade, and out
    // is not written. Without one a new instance is made and its facade is returned through out.
    if (target) {
        auto* f = dynamic_cast<QELLOBObj*>(target);
        return m_clientApp->fromXmitToTarget(x, f ? f->instance() : target, nullptr);
    }
    QELTreeObj* made = nullptr;
    bool ok = m_clientApp->fromXmitToTarget(x, nullptr, &made);
    if (ok && made) {
        QELLOBObj* facade = updateLOBInstance(made);
        if (out)
            *out = facade;
    }
    return ok;
}

bool QELLOBApp::fromXmitToTarget(const tagLOBLIST* x, QELTreeObjV* target, QELTreeObjV** out)
{
    QELLOBAppLock lock;
    QELTreeObjV* made = nullptr;
    bool ok = m_clientApp->fromXmitToTarget(x, nullptr, &made);
    if (ok && made) {
        // The facades go to target, else to the list out already points to, else to a new list
        // stored in out. With a target, out is not written; with neither, no facades are made.
        QELTreeObjV* result = target ? target : (out ? *out : nullptr);
        if (!result && out)
            result = *out = new QELTreeObjV;
        if (result)
            CvtObjVToLOBV(*made, *result);
    }
    if (made) {
        made->clear();
        delete made;
    }
    return ok;
}

bool QELLOBApp::fromTargetToXmit(const QELTreeObj* obj, tagLOB* x, tagLOB** out) const
{
    QELLOBAppLock lock;
    auto* f = dynamic_cast<const QELLOBObj*>(obj);
    return m_clientApp->fromTargetToXmit(f ? f->instance() : obj, x, out);
}

bool QELLOBApp::fromTargetToXmit(const QELTreeObjV* objs, tagLOBLIST* x, tagLOBLIST** out) const
{
    QELLOBAppLock lock;
    if (!objs)
        return m_clientApp->fromTargetToXmit(objs, x, out);
    QELTreeObjV instances;
    // The client application gets a list of instances in place of the facades; other objects go in
    // as they are. The caller's list is not changed.
    for (const QELTreeObj* o : *objs) {
        auto* f = dynamic_cast<const QELLOBObj*>(o);
        instances.insert(f ? f->instance() : const_cast<QELTreeObj*>(o));
    }
    return m_clientApp->fromTargetToXmit(&instances, x, out);
}

// Records are filled by the client application, so it also frees them.
bool QELLOBApp::freeXmit(tagLOB* x, tagLOB** px) const
{
    QELLOBAppLock lock;
    return m_clientApp->freeXmit(x, px);
}

bool QELLOBApp::freeXmit(tagLOBLIST* x, tagLOBLIST** px) const
{
    QELLOBAppLock lock;
    return m_clientApp->freeXmit(x, px);
}

bool QELLOBApp::freeTarget(QELTreeObjV* v, QELTreeObjV** pv) const
{
    QELLOBAppLock lock;
    return m_clientApp->freeTarget(v, pv);
}
