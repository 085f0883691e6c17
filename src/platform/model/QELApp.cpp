/*
 * Holds a graph of objects and links in memory and keeps its views in step: m_objects by id,
 * m_links with the indexes m_bySrc and m_byDst, and the link lists, parents and child lists kept
 * in the objects. Objects come in through populateObj or applyRecord, which file them with
 * insertObj and then call createLink; attachLink updates the ends. Removal runs the other way
 * through removeLink and detachLink, and the object then waits in m_removed until sweepRemoved
 * releases it. The operations call one another under a recursive mutex; private helpers such as
 * treeObj and attachLink take no lock and rely on the caller holding it.
 */
#include "QELApp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "MaintenanceNotifyData.h"
#include "QELLinkArgV.h"
#include "QELVFieldV.h"

QELAbstractApp* g_theQELAbstractApp = nullptr;

const char* const QELAbstractApp::InitializeCallback = "QELAbstractApp::InitializeCallback";

bool QELAbstractApp::notifyLinkOp(const QELAbstractObj& obj, QELLink& link, LINK_OPCODE op) const
{
    // The notice carries the link's address, not a copy, so the caller must keep the link alive
    // until the callbacks return.
    QELLinkNotifyData d{op, &link};
    const_cast<QELAbstractObj&>(obj).callCallbacks(QELAbstractObj::linkNotify, &d);
    return true;
}

using Lock = std::lock_guard<std::recursive_mutex>;

QELApp::~QELApp()
{
    Lock lock(mutex());
    // Links first, so that no object is left pointing at another.
    m_links.clear();
    m_bySrc.clear();
    m_byDst.clear();
    // Gathers both the filed objects and those removed but not yet swept, since the store still
    // owns a reference of each.
    std::vector<QELTreeObj*> objs;
    for (auto& [id, o] : m_objects)
        objs.push_back(o);
    m_objects.clear();
    objs.insert(objs.end(), m_removed.begin(), m_removed.end());
    m_removed.clear();
    // Parents and child lists are cleared on all objects before the first Release, so that no
    // destructor meets a pointer to an object already freed.
    for (QELTreeObj* o : objs) {
        o->setParent(nullptr);
        o->resetChildList();
    }
    for (QELTreeObj* o : objs)
        o->Release();
    // Types go after the objects that refer to them.
    for (ObjType* t : m_types)
        t->Release();
    // Another application may have been installed meanwhile; its pointer is left alone.
    if (g_theQELAbstractApp == this)
        g_theQELAbstractApp = nullptr;
}

// ---- object types ----

void QELApp::initializeObjTypes()
{
    Lock lock(mutex());
    for (ObjType* t : m_types)
        t->Release();
    m_types.clear();
    for (const ObjClassRow& r : m_meta.objClasses())
        if (r.cid != "ROOT")
            m_types.push_back(new ObjType(ObjTypeID(r.cid.c_str(), r.label.empty() ? r.descr.c_str() : r.label.c_str())));
    // A second pass, because a type's parent and child types can be found only once the whole list
    // is filled.
    for (ObjType* t : m_types)
        t->initialize(this);
}

void QELApp::addObjType(ObjType* type)
{
    Lock lock(mutex());
    if (type)
        m_types.push_back(type);
}

ObjType* QELApp::findObjType(int32_t objTypeID) const
{
    Lock lock(mutex());
    // The first match wins, so a type added later with an id already in the list is not found
    // here.
    for (ObjType* t : m_types)
        if (t->objTypeID().id() == objTypeID)
            return t;
    return nullptr;
}

ObjType* QELApp::findObjType(const char* code) const
{
    return code ? findObjType(ObjTypeID(code).id()) : nullptr;
}

// ---- objects ----

QELTreeObj* QELApp::treeObj(const ObjID& id) const
{
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

QELAbstractObj* QELApp::findObjInMemory(const ObjID& id)
{
    Lock lock(mutex());
    return treeObj(id);
}

size_t QELApp::numObjects() const
{
    Lock lock(mutex());
    return m_objects.size();
}

QELTreeObj* QELApp::rootObj() const
{
    Lock lock(mutex());
    // A root set explicitly takes precedence; otherwise the object filed under OBJID_ROOT serves,
    // which may be null.
    return m_root ? m_root : treeObj(OBJID_ROOT);
}

QELTreeObj* QELApp::constructObj(const char* name, const ObjType& type, const ObjID& id) const
{
    return new QELTreeObj(name, type, id);
}

bool QELApp::insertObj(QELTreeObj* obj)
{
    Lock lock(mutex());
    if (!obj)
        return false;
    // An id already in use leaves the map unchanged: true if this very object holds it, false if
    // another does.
    auto [it, added] = m_objects.emplace(obj->objID(), obj);
    if (!added)
        return it->second == obj;
    // Filed again before its sweep: the reference it was removed with goes.
    if (!m_removed.empty())
        if (auto r = std::find(m_removed.begin(), m_removed.end(), obj); r != m_removed.end()) {
            // Left in m_removed, the object would count as gone at the next sweep and be released
            // while still filed.
            m_removed.erase(r);
            obj->Release();
        }
    // Links already in memory that end here.
    if (auto s = m_bySrc.find(obj->objID()); s != m_bySrc.end())
        for (const auto& l : s->second)
            attachLink(l);
    // Links may be created before their ends are in memory. If 5 is filed and 9 is not, a link
    // from 5 to 9 waits in m_byDst under 9 and is attached when 9 is filed. attachLink does not
    // touch the indexes, so looping over them here is sound.
    if (auto d = m_byDst.find(obj->objID()); d != m_byDst.end())
        for (const auto& l : d->second)
            attachLink(l);
    return true;
}

bool QELApp::removeObj(QELTreeObj* obj)
{
    Lock lock(mutex());
    if (!obj || treeObj(obj->objID()) != obj)
        return false;
    // Copied, as the id is needed for lookups throughout the removal.
    const ObjID id = obj->objID();
    // Drop every link at either end. Parents and child lists follow the
    // links: the objects that can still point at this one are those at the
    // other ends of its links, its listed children and its parent.
    std::vector<std::shared_ptr<QELLink>> links;
    // Copied out of the indexes, because removeLink erases from these same vectors. A link from
    // the object to itself is collected twice; the second removeLink finds nothing and returns
    // false.
    if (auto s = m_bySrc.find(id); s != m_bySrc.end())
        links.insert(links.end(), s->second.begin(), s->second.end());
    if (auto d = m_byDst.find(id); d != m_byDst.end())
        links.insert(links.end(), d->second.begin(), d->second.end());
    // The neighbours are noted before any link is dropped, since detachLink clears the parents and
    // child lists they are read from. Ids are kept rather than pointers, so one that leaves the
    // store during a link callback is simply not found later.
    std::vector<ObjID> near;
    near.reserve(links.size() + (obj->childList() ? obj->childList()->size() : 0) + 1);
    for (const auto& l : links)
        near.push_back(l->src() == id ? l->dst() : l->src());
    if (obj->childList())
        for (QELTreeObj* c : *obj->childList())
            if (c)
                near.push_back(c->objID());
    // The qualified call reads the parent through QELTreeObj itself and skips any override in a
    // derived class.
    if (const QELAbstractObj* p = obj->QELTreeObj::parent())
        near.push_back(p->objID());
    for (const auto& l : links)
        removeLink(*l);
    // Out of its parent's list; its children lose their parent.
    if (auto* p = dynamic_cast<QELTreeObj*>(const_cast<QELAbstractObj*>(obj->QELTreeObj::parent())))
        if (p->childList())
            p->childList()->remove(obj);
    obj->setParent(nullptr);
    // A neighbour can be listed several times, for instance as link end and as child; sorting and
    // unique leave one visit each.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (const ObjID& n : near) {
        QELTreeObj* o = n == id ? nullptr : treeObj(n);
        if (!o)
            continue;
        if (o->QELTreeObj::parent() == obj)
            o->setParent(nullptr);
        if (o->childList())
            o->childList()->remove(obj);
    }
    m_objects.erase(id);
    if (m_root == obj)
        m_root = nullptr;
    obj->resetChildList();
    // Released with the next sweep: until then nothing that still names it
    // points at freed memory.
    m_removed.push_back(obj);
    // This may release the object just removed, so a caller that still needs it must hold its own
    // reference, as deleteObj does.
    if (m_removed.size() >= kSweepEvery)
        sweepRemoved();
    return true;
}

void QELApp::sweepRemoved()
{
    Lock lock(mutex());
    if (m_removed.empty())
        return;
    // With the removed objects in a set, one walk over the store clears the references to all of
    // them, instead of one walk for each.
    const std::unordered_set<const QELAbstractObj*> gone(m_removed.begin(), m_removed.end());
    for (auto& [id, o] : m_objects) {
        if (gone.count(o->QELTreeObj::parent()))
            o->setParent(nullptr);
        if (QELChildObjV* list = o->childList())
            std::erase_if(*list, [&](const QELTreeObj* c) { return gone.count(c) != 0; });
    }
    // Swapped out before releasing, so a destructor that reaches the store again finds an empty
    // list and nothing is released twice.
    std::vector<QELTreeObj*> removed;
    removed.swap(m_removed);
    for (QELTreeObj* o : removed)
        o->Release();
}

bool QELApp::populateObj(QELTreeObj* obj, const QELVFieldV& fields, const QELLinkArgV& linkArgs)
{
    Lock lock(mutex());
    if (!obj)
        return false;
    // The id is checked before anything is changed, so a refused object keeps its fields. An
    // object that is already filed is filled again without being inserted twice.
    QELTreeObj* other = treeObj(obj->objID());
    if (other && other != obj)
        return false;
    // Fields go in before the object is filed and linked, so link callbacks see it complete.
    for (const QELVField& f : fields)
        obj->insertAttribute(new QELVField(f));
    if (!other && !insertObj(obj))
        return false;
    for (const QELLinkArg& a : linkArgs) {
        // side() tells which end this object takes. For object 9 with a DST argument naming 7, the
        // link runs from 7 to 9.
        bool objIsDst = a.side() == QELLinkArg::DST;
        const ObjID& src = objIsDst ? a.other() : obj->objID();
        const ObjID& dst = objIsDst ? obj->objID() : a.other();
        QELLinkPtr l = createLink(a.linkType().c_str(), src, dst, static_cast<uint32_t>(a.flags()));
        // Sets the parent even when the meta database does not mark the link as a parent link. If
        // attachLink or an earlier argument has given a parent, that one stays.
        if (objIsDst && !obj->parent())
            if (QELTreeObj* p = treeObj(a.other())) {
                obj->setParent(p);
                // Only a child list that is already loaded is extended, and only if the id is not
                // in it yet.
                if (p->childList() && !p->childList()->findValue(obj->objID()))
                    p->childList()->insert(obj);
            }
    }
    return true;
}

QELAbstractObj* QELApp::createObj(const char* name, const ObjType& type, const QELVFieldV& fields,
                                  const QELLinkArgV& linkArgs)
{
    Lock lock(mutex());
    const ObjClassRow* cls = m_meta.objClass(type.asString().c_str());
    uint16_t cno = cls ? cls->cno : 0;
    // Takes the highest number in use for the class plus one, starting at 1: with 3 and 7 present
    // the result is 8, whichever is met first, and gaps are not filled. A type missing from the
    // meta database uses class number 0.
    uint32_t next = 1;
    for (const auto& [id, o] : m_objects)
        if (id.classNum() == cno && id.objNum() >= next)
            next = id.objNum() + 1;
    QELTreeObj* obj = constructObj(name, type, ObjID(next, cno));
    // The first reference passes to the store on success; on failure it is still held here and is
    // given back.
    if (!populateObj(obj, fields, linkArgs)) {
        obj->Release();
        return nullptr;
    }
    // Announced last, when the object is filed and linked, and on the parent; an object without a
    // parent in memory gets no notice.
    if (QELTreeObj::m_bEnableNotification)
        if (auto* p = const_cast<QELAbstractObj*>(obj->parent())) {
            MaintenanceNotifyData d;
            d.action = OBJA_CREATE;
            d.obj = obj->objID();
            p->callCallbacks(QELAbstractObj::maintenanceNotify, &d);
        }
    return obj;
}

bool QELApp::deleteObj(QELTreeObj* obj)
{
    Lock lock(mutex());
    if (!obj || treeObj(obj->objID()) != obj)
        return false;
    MaintenanceNotifyData d;
    d.action = OBJA_DELETE;
    d.obj = obj->objID();
    obj->AddRef(); // alive through the callbacks
    // The callbacks run while the object still has its id, links and parent.
    obj->callCallbacks(QELAbstractObj::maintenanceNotify, &d);
    // removeObj checks again that the object is filed, so if a callback has already removed it the
    // result is false.
    bool ok = removeObj(obj);
    obj->Release();
    return ok;
}

bool QELApp::purgeObj(QELAbstractObj* obj)
{
    Lock lock(mutex());
    auto* t = dynamic_cast<QELTreeObj*>(obj);
    return t && removeObj(t);
}

// ---- links ----

bool QELApp::isParentLink(const QELLink& link) const
{
    QELTreeObj* s = treeObj(link.src());
    QELTreeObj* d = treeObj(link.dst());
    if (!s || !d || !s->objType() || !d->objType())
        return false;
    // The link's own flags play no part; the row for this link type and these two object types
    // decides. Both low bits are required: 3 and 7 qualify, 1 and 2 do not.
    const ObjLinkRow* row =
        m_meta.objLink(link.linkType().c_str(), s->objType()->asString().c_str(), d->objType()->asString().c_str());
    return row && (row->flags & 3) == 3;
}

void QELApp::attachLink(const std::shared_ptr<QELLink>& link)
{
    QELLinkPtr p(link);
    QELTreeObj* s = treeObj(link->src());
    QELTreeObj* d = treeObj(link->dst());
    // Each end is served on its own, so a link with one end in memory is attached halfway and
    // completed by a later call from insertObj.
    if (s)
        s->insertSourceLink(p);
    if (d)
        d->insertTargetLink(p);
    // The first parent link wins; a further one does not move the child.
    if (s && d && !d->parent() && isParentLink(*link)) {
        d->setParent(s);
        if (s->childList() && !s->childList()->findValue(d->objID()))
            s->childList()->insert(d);
    }
}

void QELApp::detachLink(const QELLink& link)
{
    QELTreeObj* s = treeObj(link.src());
    QELTreeObj* d = treeObj(link.dst());
    // The link must leave both lists before the check below, or it would count itself as still
    // holding the child.
    if (s)
        s->removeSourceLink(link);
    if (d)
        d->removeTargetLink(link);
    if (s && d && d->parent() == s) {
        // Another link from the same parent may still hold the child.
        bool still = std::any_of(d->targetLinks().begin(), d->targetLinks().end(),
                                 [&](const QELLinkPtr& l) { return l->src() == s->objID(); });
        // A remaining link of whatever type from the same source is enough to keep the parent.
        if (!still) {
            d->setParent(nullptr);
            if (s->childList())
                s->childList()->remove(d);
        }
    }
}

static void eraseFrom(std::vector<std::shared_ptr<QELLink>>& v, const QELLink* l)
{
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == l; }), v.end());
}

QELLinkPtr QELApp::createLink(const char* linkType, const ObjID& src, const ObjID& dst, uint32_t flags)
{
    Lock lock(mutex());
    const std::string_view type = linkType ? linkType : "";
    // The key only borrows the text and ids, so the search builds no link. A link already present
    // comes back unchanged: the flags passed in are ignored and no notices fire.
    if (auto it = m_links.find(LinkKey{type, src, dst}); it != m_links.end())
        return QELLinkPtr(*it);
    auto link = std::make_shared<QELLink>(QELString(type), src, dst, static_cast<int32_t>(flags));
    // The set hashes the link's own type and ends, so these must not change while it is stored.
    // The set and both indexes are filled before attaching and notifying, so callbacks find the
    // link everywhere.
    m_links.insert(link);
    m_bySrc[src].push_back(link);
    m_byDst[dst].push_back(link);
    attachLink(link);
    if (QELTreeObj* s = treeObj(src))
        notifyLinkOp(*s, *link, LINK_CREATE);
    // Looked up only now, because a callback on the source may have removed the destination.
    if (QELTreeObj* d = treeObj(dst))
        notifyLinkOp(*d, *link, LINK_CREATE);
    return QELLinkPtr(link);
}

bool QELApp::removeLink(const QELLink& link)
{
    Lock lock(mutex());
    auto it = m_links.find(LinkKey{link.linkType(), link.src(), link.dst()});
    if (it == m_links.end())
        return false;
    std::shared_ptr<QELLink> held = *it; // keep it alive through the notices
    m_links.erase(it);
    // From here on the ends are read from held, since the argument may refer to a link that other
    // owners let go. An id left without links loses its index entry.
    if (auto s = m_bySrc.find(held->src()); s != m_bySrc.end()) {
        eraseFrom(s->second, held.get());
        if (s->second.empty())
            m_bySrc.erase(s);
    }
    if (auto d = m_byDst.find(held->dst()); d != m_byDst.end()) {
        eraseFrom(d->second, held.get());
        if (d->second.empty())
            m_byDst.erase(d);
    }
    // Detached first, so the callbacks see both ends without the link.
    detachLink(*held);
    if (QELTreeObj* s = treeObj(held->src()))
        notifyLinkOp(*s, *held, LINK_DELETE);
    if (QELTreeObj* d = treeObj(held->dst()))
        notifyLinkOp(*d, *held, LINK_DELETE);
    return true;
}

bool QELApp::deleteLink(const QELLinkPtr& link) { return link && removeLink(*link); }

QELLinkPtr QELApp::findLink(const char* linkType, const ObjID& src, const ObjID& dst)
{
    Lock lock(mutex());
    auto it = m_links.find(LinkKey{linkType ? linkType : "", src, dst});
    return it == m_links.end() ? QELLinkPtr() : QELLinkPtr(*it);
}

size_t QELApp::numLinks() const
{
    Lock lock(mutex());
    return m_links.size();
}

bool QELApp::matchesName(const ObjID& id, const char* name) const
{
    if (!name || !*name)
        return true;
    // Splits at the last dash: "A-B-12" gives code "A-B" and number 12. Names without a dash, or
    // with nothing before or after it, match no object.
    const char* dash = std::strrchr(name, '-');
    if (!dash || dash == name || !dash[1])
        return false;
    std::string code(name, size_t(dash - name));
    char* end = nullptr;
    unsigned long num = std::strtoul(dash + 1, &end, 10);
    // Text left after the number, as in "A-12x", rules the name out.
    if (*end)
        return false;
    const ObjClassRow* cls = m_meta.objClass(code.c_str());
    return cls && id.classNum() == cls->cno && id.objNum() == num;
}

bool QELApp::findLinks(const char* linkType, const char* srcName, const char* dstName, QELLinkV& links)
{
    Lock lock(mutex());
    // A null or empty type acts as a wildcard, as null or empty names do in matchesName. Copies of
    // the matches are appended in no set order, what links held stays, and the result is true even
    // without a match.
    bool anyType = !linkType || !*linkType;
    for (const auto& l : m_links)
        if ((anyType || l->linkType() == linkType) && matchesName(l->src(), srcName) && matchesName(l->dst(), dstName))
            links.push_back(*l);
    return true;
}

// ---- records ----

bool QELApp::applyRecord(const tagLOB& x, QELTreeObj& obj)
{
    // The type, fields and links are all decoded before the object is touched, so a malformed
    // record leaves it as it was.
    ObjType* type = findObjType(x.objTypeID);
    if (!type)
        return false;
    // The values are kept packed by the object, each made into its field
    // when it is first asked for; an object that holds fields already takes
    // them as fields.
    QELFieldPack::Ptr pack;
    if (x.fields) {
        // A count without an array is refused; a null fields pointer just means no fields.
        if (x.fields->count && !x.fields->fields)
            return false;
        bool ok = true;
        pack = QELFieldPack::make(*x.fields, ok);
        if (!ok)
            return false;
    }
    QELLinkV own, parents;
    if ((x.links && !own.fromXmitToTarget(x.links)) || (x.parentLinks && !parents.fromXmitToTarget(x.parentLinks)))
        return false;
    obj.setName(QELString(x.name));
    obj.setObjID(ObjID(x.id));
    obj.setObjType(type);
    if (pack && !obj.holdPackedFields(pack)) {
        obj.reserveAttributes(pack->left());
        pack->takeAll([&obj](uint32_t id, QELVariant& value) { obj.insertAttribute(new QELVField(id, std::move(value))); });
    }
    // Filed before its links are made, so that createLink finds this end in memory. A link that
    // occurs in the records of both its ends is created once, as the second call gets the existing
    // one.
    if (!insertObj(&obj))
        return false;
    for (const QELLinkV* v : {&own, &parents})
        for (const QELLink& l : *v)
            createLink(l.linkType().c_str(), l.src(), l.dst(), static_cast<uint32_t>(l.flags()));
    return true;
}

bool QELApp::fromXmitToTarget(const tagLOB* x, QELTreeObj* target, QELTreeObj** out)
{
    Lock lock(mutex());
    if (!x || !findObjType(x->objTypeID))
        return false;
    if (target) {
        // The record's id may not belong to another object in the store.
        if (treeObj(ObjID(x->id)) && treeObj(ObjID(x->id)) != target)
            return false;
        // A filed target must keep its id: setObjID would change it while m_objects still lists
        // the object under the old one.
        bool filed = treeObj(target->objID()) == target;
        if (filed && !(target->objID() == ObjID(x->id)))
            return false;
        if (!filed)
            target->AddRef(); // the store takes its own reference of the caller's object
        if (!applyRecord(*x, *target)) {
            // Gives back only the reference added above; one filed earlier keeps the store's.
            if (!filed)
                target->Release();
            return false;
        }
        if (out)
            *out = target;
        return true;
    }
    // The stored object wins: the rest of the record is not applied to it.
    if (QELTreeObj* existing = treeObj(ObjID(x->id))) {
        if (out)
            *out = existing;
        return true;
    }
    // The type was found above, so the dereference holds. The new object's first reference becomes
    // the store's once it is filed.
    QELTreeObj* obj = constructObj(x->name, *findObjType(x->objTypeID), ObjID(x->id));
    if (!applyRecord(*x, *obj)) {
        obj->Release();
        return false;
    }
    if (out)
        *out = obj;
    return true;
}

bool QELApp::fromXmitToTarget(const tagLOBLIST* x, QELTreeObjV* target, QELTreeObjV** out)
{
    Lock lock(mutex());
    if (!x || (x->count && !x->lobs))
        return false;
    QELTreeObjV made;
    for (uint32_t i = 0; i < x->count; ++i) {
        QELTreeObj* o = nullptr;
        // Stops at the first bad record. Objects from earlier records stay in the store, but
        // target and out are left untouched.
        if (!fromXmitToTarget(&x->lobs[i], nullptr, &o))
            return false;
        made.push_back(o);
    }
    if (target)
        target->insert(target->end(), made.begin(), made.end());
    if (out)
        *out = new QELTreeObjV(std::move(made));
    return true;
}

bool QELApp::fromTargetToXmit(const QELTreeObj* obj, tagLOB* x, tagLOB** out) const
{
    if (!obj || (!x && !out))
        return false;
    // A record passed in is overwritten without releasing what it held, so it should arrive empty.
    // out is written only when x is null.
    tagLOB* r = x ? x : QELXmit::alloc<tagLOB>();
    r->name = QELXmit::newText(obj->name().c_str(), obj->name().size());
    obj->objID().fromTargetToXmit(&r->id);
    r->objTypeID = obj->objTypeID().id();
    r->reserved = 0;
    r->fields = QELXmit::alloc<tagQELVFIELDV>();
    obj->fields().fromTargetToXmit(r->fields);
    QELLinkV own, parents;
    for (const QELLinkPtr& l : obj->sourceLinks())
        own.push_back(*l);
    for (const QELLinkPtr& l : obj->targetLinks())
        parents.push_back(*l);
    r->links = QELXmit::alloc<tagLINKV>();
    own.fromTargetToXmit(r->links);
    r->parentLinks = QELXmit::alloc<tagLINKV>();
    parents.fromTargetToXmit(r->parentLinks);
    if (!x)
        *out = r;
    return true;
}

bool QELApp::fromTargetToXmit(const QELTreeObjV* objs, tagLOBLIST* x, tagLOBLIST** out) const
{
    if (!objs || (!x && !out))
        return false;
    tagLOBLIST* r = x ? x : QELXmit::alloc<tagLOBLIST>();
    r->reserved = 0;
    r->count = static_cast<uint32_t>(objs->size());
    // An empty list travels as count 0 with a null array, which the reading side accepts.
    r->lobs = objs->empty() ? nullptr : QELXmit::alloc<tagLOB>(objs->size());
    for (size_t i = 0; i < objs->size(); ++i)
        fromTargetToXmit((*objs)[i], &r->lobs[i], nullptr);
    if (!x)
        *out = r;
    return true;
}

bool QELApp::freeXmit(tagLOB* x, tagLOB** px) const
{
    // x itself stays with the caller and only its contents go, while the record at *px is released
    // whole.
    if (x)
        QELXmit::clear(*x);
    if (px) {
        QELXmit::release(*px);
        *px = nullptr;
    }
    return true;
}

bool QELApp::freeXmit(tagLOBLIST* x, tagLOBLIST** px) const
{
    if (x)
        QELXmit::clear(*x);
    if (px) {
        QELXmit::release(*px);
        *px = nullptr;
    }
    return true;
}

bool QELApp::freeTarget(QELTreeObjV* v, QELTreeObjV** pv) const
{
    if (v)
        v->clear();
    if (pv) {
        delete *pv;
        *pv = nullptr;
    }
    return true;
}

bool QELApp::freeTarget(QELTreeObj* obj, QELTreeObj** po) const
{
    Lock lock(mutex());
    // Compares the object, not just its id: a loose object that shares an id with a filed one is
    // still released, and a filed one is left to the store.
    auto drop = [&](QELTreeObj* o) {
        if (o && treeObj(o->objID()) != o)
            o->Release();
    };
    drop(obj);
    if (po) {
        // When both arguments name the same object it is released only once.
        if (*po != obj)
            drop(*po);
        *po = nullptr;
    }
    return true;
}
