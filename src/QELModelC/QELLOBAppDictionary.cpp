// The object dictionary of the application facade: one QELLOBObj per ObjID
// in front of the client application's tree objects.
#include <memory>

#include "MaintenanceNotifyData.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkVAttribute.h"
#include "QELLinkArgV.h"
#include "QELLinkVIterator.h"
#include "QELVFieldV.h"

namespace {
// The client application's factory of tree objects.
struct ClientAppAccess : QELClientApp {
    using QELClientApp::constructObj;
    // Naming the inherited member through this derived class makes it accessible, while the
    // pointer's type still belongs to the base class. It can therefore be applied to a plain
    // QELClientApp, and no ClientAppAccess object is ever made.
    static auto construct() { return &ClientAppAccess::constructObj; }
};

// Keeps a facade alive for the scope.
struct Hold {
    // Takes null as well. Copying is deleted so that one AddRef is matched by exactly one Release.
    explicit Hold(QELTreeObj* o) : obj(o)
    {
        if (obj)
            obj->AddRef();
    }
    ~Hold()
    {
        if (obj)
            obj->Release();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    QELTreeObj* obj;
};
} // namespace

size_t QELLOBApp::numFacades() const
{
    QELLOBAppLock lock;
    return m_dictionary.entries();
}

// Maps a tree object to its facade by ObjID. A known facade only gets the new instance, so
// pointers callers already hold stay good. It takes no lock of its own; the callers here hold the
// model lock across the lookup and the insertion, otherwise two threads could each make a facade
// for one id.
QELLOBObj* QELLOBApp::updateLOBInstance(QELTreeObj* treeObj)
{
    if (!treeObj)
        return nullptr;
    if (auto* known = static_cast<QELLOBObj*>(m_dictionary.find(treeObj->objID()))) {
        known->setInstance(treeObj);
        return known;
    }
    // The reference the facade is born with passes to the dictionary in insertObj.
    auto* facade = new QELLOBObj;
    facade->setInstance(treeObj);
    insertObj(facade);
    // A parent whose child list is loaded learns of its new child when the
    // meta data calls their link a parent link.
    if (const QELAbstractObj* p = treeObj->QELTreeObj::parent()) {
        // Either type may be unknown, and then the link does not count as a parent link.
        const ObjType* pt = p->objType();
        const ObjType* ct = treeObj->objType();
        bool parentLink = false;
        if (pt && ct) {
            auto rows = metaDatabase().objLinkIterator(nullptr, pt->asString().c_str(), ct->asString().c_str());
            while (const ObjLinkRow* row = rows())
                if ((row->flags & 3) == 3) {
                    // Both low flag bits must be set: flags 7 gives 7 & 3 = 3 and matches, flags 2
                    // gives 2 and does not. One matching row is enough.
                    parentLink = true;
                    break;
                }
        }
        if (parentLink)
            if (auto* pf = static_cast<QELLOBObj*>(m_dictionary.find(p->objID())))
                if (pf->lobChildren()) {
                    // Reached only when the parent has a facade with a loaded list. A parent
                    // without one is left alone, as its list will be filled when it is asked for.
                    pf->insertChild(facade);
                    facade->setParent(pf);
                }
    }
    return facade;
}

bool QELLOBApp::insertObj(QELTreeObj* facade)
{
    QELLOBAppLock lock;
    auto* f = dynamic_cast<QELLOBObj*>(facade);
    // A facade without an instance has nothing to file in the client's store, so it is refused
    // before the dictionary changes.
    if (!f || !f->instance())
        return false;
    if (!m_dictionary.insert(f))
        return false;
    // The store keeps the instance with a reference of its own.
    QELTreeObj* inst = f->instance();
    // The store may hold no object, or a different one, under this id. populateObj takes over a
    // reference when it files the object, hence the AddRef first and the Release when it fails.
    // The empty fields and link arguments mean the object is filed as it is.
    if (m_clientApp->QELApp::findObjInMemory(inst->objID()) != inst) {
        inst->AddRef();
        if (!m_clientApp->QELApp::populateObj(inst, QELVFieldV(), QELLinkArgV()))
            inst->Release();
    }
    return true;
}

bool QELLOBApp::removeObj(QELTreeObj* facade)
{
    QELLOBAppLock lock;
    auto* f = dynamic_cast<QELLOBObj*>(facade);
    // The root is refused twice over, by its fixed id and by identity with the current root
    // facade.
    if (!f || f == m_dictionary.find(OBJID_ROOT) || (rootObj() && f == rootObj()))
        return false;
    if (m_dictionary.find(f->objID()) != f)
        return false;
    // dropFromDictionary gives back the dictionary's reference, which may be the last one, and the
    // instance is still read from the facade afterwards.
    Hold hold(f);
    dropFromDictionary(f);
    return m_clientApp->QELApp::purgeObj(f->instance());
}

QELLOBObj* QELLOBApp::listingParent(QELLOBObj* facade) const
{
    if (facade->m_lobParent)
        return facade->m_lobParent;
    QELTreeObj* inst = facade->instance();
    const QELAbstractObj* p = inst ? inst->QELTreeObj::parent() : nullptr;
    // Looks only among existing facades and makes none, so the answer is null for a parent that
    // has no facade yet.
    return p ? static_cast<QELLOBObj*>(m_dictionary.find(p->objID())) : nullptr;
}

void QELLOBApp::dropFromDictionary(QELLOBObj* facade)
{
    // Goes by identity, not just by id. A facade that was dropped before, or whose id now belongs
    // to another facade, is left alone, so the dictionary's reference is given back only once.
    if (m_dictionary.find(facade->objID()) != facade)
        return;
    m_dictionary.remove(facade);
    facade->dropChildList();
    // Must stay last, since it may free the facade.
    facade->Release();
}

QELAbstractObj* QELLOBApp::findObj(const ObjID& id)
{
    QELLOBAppLock lock;
    if (QELTreeObj* f = m_dictionary.find(id))
        return f;
    if (isTempObjID(id))
        return nullptr;
    // Only an id unknown to the dictionary reaches the client application, which may ask the
    // server. A result that is not a tree object counts as not found.
    auto* t = dynamic_cast<QELTreeObj*>(m_clientApp->findObj(id));
    return t ? updateLOBInstance(t) : nullptr;
}

QELAbstractObj* QELLOBApp::findObjInMemory(const ObjID& id)
{
    QELLOBAppLock lock;
    if (QELTreeObj* f = m_dictionary.find(id))
        return f;
    auto* t = dynamic_cast<QELTreeObj*>(m_clientApp->QELApp::findObjInMemory(id));
    return t ? updateLOBInstance(t) : nullptr;
}

bool QELLOBApp::CvtObjVToLOBV(const QELTreeObjV& treeObjs, QELTreeObjV& result)
{
    QELLOBAppLock lock;
    // A null entry yields no facade and is skipped, so result can grow by fewer objects than
    // treeObjs holds.
    for (QELTreeObj* t : treeObjs)
        if (QELLOBObj* f = updateLOBInstance(t))
            result.insert(f);
    return true;
}

QELLOBObj* QELLOBApp::createObjInMemory(const char* name, const ObjType& type, const QELVFieldV& fields,
                                        const QELLinkArgV& linkArgs, const ObjID& id)
{
    QELLOBAppLock lock;
    QELTreeObj* obj = (m_clientApp.get()->*ClientAppAccess::construct())(name, type, id);
    if (!obj)
        return nullptr;
    // populateObj files the object, taking over our reference. The links
    // are made in memory only.
    if (!m_clientApp->QELApp::populateObj(obj, fields, QELLinkArgV())) {
        obj->Release();
        return nullptr;
    }
    for (const QELLinkArg& a : linkArgs) {
        // The side tells which end the new object is. With new object B and other object A, DST
        // makes the link A to B and lets A become the parent; otherwise the link runs from B to A
        // and no parent is set.
        const bool objIsDst = a.side() == QELLinkArg::DST;
        const ObjID& src = objIsDst ? a.other() : id;
        const ObjID& dst = objIsDst ? id : a.other();
        m_clientApp->QELApp::createLink(a.linkType().c_str(), src, dst, static_cast<uint32_t>(a.flags()));
        if (objIsDst && !obj->QELTreeObj::parent())
            if (auto* p = dynamic_cast<QELTreeObj*>(m_clientApp->QELApp::findObjInMemory(a.other()))) {
                // The first DST link whose other end is in memory decides the parent; later ones
                // find it already set. The findValue test keeps the object from entering the
                // parent's list twice.
                obj->setParent(p);
                if (p->childList() && !p->childList()->findValue(id))
                    p->childList()->insert(obj);
            }
    }
    // An id that already has a facade keeps it and only the instance is exchanged, so holders of
    // that facade see the new object.
    if (auto* known = static_cast<QELLOBObj*>(m_dictionary.find(id))) {
        known->setInstance(obj);
        notifyOfCreateObj(known, nullptr);
        return known;
    }
    auto* facade = new QELLOBObj;
    facade->setInstance(obj);
    insertObj(facade);
    notifyOfCreateObj(facade, nullptr);
    return facade;
}

bool QELLOBApp::notifyOfCreateObj(QELLOBObj* obj, QELLOBObj* other) const
{
    QELLOBAppLock lock;
    if (!obj || !IsNotificationEnabled())
        return true;
    auto* parent = const_cast<QELAbstractObj*>(obj->parentInMemory());
    if (!parent)
        return true;
    // The list is updated before the callbacks run, so a listener that reads the parent's children
    // finds the new object there.
    if (auto* pf = dynamic_cast<QELLOBObj*>(parent); pf && pf->lobChildren())
        pf->insertChild(obj);
    MaintenanceNotifyData d;
    d.action = OBJA_CREATE;
    d.obj = obj->objID();
    d.otherObj = other ? other->objID() : ObjID();
    parent->callCallbacks(QELAbstractObj::maintenanceNotify, &d);
    return true;
}

bool QELLOBApp::deleteObjInMemory(QELLOBObj* obj)
{
    QELLOBAppLock lock;
    if (!obj)
        return false;
    // Keeps the object alive through the callbacks and the removals, which may give back the other
    // references to it.
    Hold hold(obj);
    // The notice goes out while the object is still in its parent's lists, so listeners can still
    // find its place.
    if (IsNotificationEnabled()) {
        MaintenanceNotifyData d;
        d.action = OBJA_DELETE;
        d.obj = obj->objID();
        obj->callCallbacks(QELAbstractObj::maintenanceNotify, &d);
    }
    if (auto* parent = const_cast<QELLOBObj*>(dynamic_cast<const QELLOBObj*>(obj->parentInMemory()))) {
        // The child is listed twice, as a tree object under the parent's instance and as a facade
        // under the parent facade; both entries must go.
        if (QELTreeObj* pinst = parent->instance())
            if (QELChildObjV* list = pinst->childList())
                list->remove(obj->instance());
        parent->removeChild(obj);
    }
    return obj->purgeObj();
}

bool QELLOBApp::purgeObj(QELAbstractObj* obj)
{
    QELLOBAppLock lock;
    auto* f = dynamic_cast<QELLOBObj*>(obj);
    if (!f) {
        // A tree object of the client application.
        auto* t = dynamic_cast<QELTreeObj*>(obj);
        // When a facade shows this very tree object, the purge goes through the facade so that
        // both disappear together. Otherwise only the client's store is concerned.
        if (t)
            if (auto* facade = static_cast<QELLOBObj*>(m_dictionary.find(t->objID())); facade && facade->instance() == t)
                return purgeObj(facade);
        return m_clientApp->QELApp::purgeObj(obj);
    }
    Hold hold(f);
    // Fetched first; the hold above keeps the facade, and with it this pointer's source, in place
    // while the dictionary lets go.
    QELTreeObj* inst = f->instance();
    // The parent's list loads anew when next asked for.
    if (QELLOBObj* p = listingParent(f))
        if (QELChildObjV* list = p->lobChildren(); list && list->findValue(f->objID()))
            p->dropChildList();
    dropFromDictionary(f);
    // The store may already hold another object under this id, and that one must not be purged in
    // its place.
    if (inst && m_clientApp->QELApp::findObjInMemory(inst->objID()) == inst)
        m_clientApp->QELApp::purgeObj(inst);
    return true;
}

bool QELLOBApp::purgeLink(QELLink& link)
{
    QELLOBAppLock lock;
    return m_clientApp->QELApp::purgeLink(link);
}

bool QELLOBApp::purgeQELLinkV(QELAbstractObj& obj, uint32_t attrID)
{
    QELAbstractObj* target = &obj;
    // For a facade the attribute is looked up on the instance of its physical object, and the
    // links below are searched from that same object's id.
    if (auto* f = dynamic_cast<QELLOBObj*>(&obj))
        target = f->GetPhysicalObj()->instance();
    QELVField* field = target->findAttribute(attrID);
    if (!field)
        return true;
    if (field->type() != QELV_QELLinkVAttribute)
        return false;
    // The value names a link type and the classes of its two ends
    // ("ATRC:MNO2:NOTE"). Only this object's links of that type to objects
    // of the destination class are the attribute's: the whole text names no
    // link type, and the bare type would reach every object's notes,
    // recipient lists and settings.
    const QELString text = field->asString();
    const QELLinkVAttribute vector(nullptr, text);
    const QELString& linkType = vector.specifier().linkType;
    if (linkType.empty())
        return false;
    QELLinkV links(64);
    // The source is given as id text and the destination is left open; the loop then narrows the
    // links by class.
    if (!findLinks(linkType.c_str(), target->objID().asString().c_str(), nullptr, links))
        return false;
    QELLinkVIterator it(links, ".*");
    while (const QELLink* l = it()) {
        // Both ids are copied out before the purge, because the far end's id is needed after the
        // link is gone.
        const ObjID src = l->src(), dst = l->dst();
        if (!vector.holds(metaDatabase(), l->linkType().c_str(), static_cast<uint16_t>(src.classNum()),
                          static_cast<uint16_t>(dst.classNum())))
            continue;
        // The iterator yields const links while purgeLink takes a modifiable one, so it works on a
        // copy. For "ATRC:MNO2:NOTE", an ATRC link ending at a class other than NOTE has been
        // skipped above. The far object is purged only if its link was, and only if it is in
        // memory.
        QELLink copy = *l;
        if (purgeLink(copy))
            if (QELAbstractObj* o = findObjInMemory(dst))
                purgeObj(o);
    }
    // Loaded anew when next walked.
    field->setValueSilently(QELVariant(text, QELV_QELLinkVAttribute));
    return true;
}
