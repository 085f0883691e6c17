/*
 * Puts a facade in front of a model instance that it holds by reference count. Entries of type LOB
 * can stand for another object: GetPhysicalObj follows their "LOBL" link, and type, attributes and
 * children come from the object at its end, while name, links and callbacks stay with the entry's
 * own instance. Parent and child facades hold references to each other, which setParent and the
 * child list methods keep in balance. setInstance must come before calls that reach into the
 * model. Methods call each other with the model lock held, which works because it nests.
 */
#include "QELLOBObj.h"

#include <atomic>
#include <unordered_set>

#include "ObjTypeV.h"
#include "QELClientApp.h"
#include "QELClientTreeObj.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLinkArg.h"
#include "QELLinkArgV.h"
#include "QELVFieldV.h"
#include "QELLinkVIterator.h"
#include "QELLinkVLOBObjIterator.h"
#include "QELLog.h"

namespace {

std::atomic<QELLOBObj::DispatchFactory> s_dispatchFactory{nullptr};

// A DeletedID with this value means that the object was checked and is not deleted; 0 means not
// yet checked, and another value means deleted.
constexpr uint32_t kNotDeletedMark = 0xFFFFFFFFu;

// A number field read as an unsigned id whatever its integral type.
uint32_t idValue(const QELVariant& v)
{
    try {
        switch (v.type()) {
        case QELV_LONG:
            return static_cast<uint32_t>(v.asLong());
        // A short is widened with its sign, so -1 becomes 0xFFFFFFFF, the same value as a long of
        // -1 and as kNotDeletedMark.
        case QELV_SHORT:
            return static_cast<uint32_t>(static_cast<int32_t>(v.asShort()));
        default:
            return v.asULong();
        }
    } catch (...) {
        return 0;
    }
}

bool nullText(const QELVField* f) { return !f || f->isNull() || f->asString().empty(); }

QELLinkV linksOfType(const std::vector<QELLinkPtr>& links, const char* linkType)
{
    // Null, empty text and ".*" select all links. Other text is compared as a whole and not as a
    // pattern; null entries are skipped.
    bool any = !linkType || !*linkType || QELString(linkType) == ".*";
    QELLinkV out;
    for (const QELLinkPtr& l : links)
        if (l && (any || l->linkType() == linkType))
            out.push_back(*l);
    return out;
}

} // namespace

void QELLOBObj::SetDispatchFactory(DispatchFactory factory) { s_dispatchFactory = factory; }

IDispatch* QELLOBObj::toDispatch()
{
    // Loaded once, so the pointer tested is the pointer called even if another thread sets the
    // factory in between.
    DispatchFactory f = s_dispatchFactory.load();
    return f ? f(this) : nullptr;
}

QELLOBApp* QELLOBObj::app() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// ---- construction -------------------------------------------------------------------

QELLOBObj::QELLOBObj()
{
    QELLOBAppLock lock; // waits for a thread that is changing the model
}

// The arguments are not used: the facade has no identity until setInstance gives it an instance.
QELLOBObj::QELLOBObj(const char*, const ObjType&, const ObjID&) : QELLOBObj() {}

QELLOBObj::~QELLOBObj()
{
    if (m_lobChildren) {
        for (QELTreeObj* c : *m_lobChildren)
            c->Release();
        m_lobChildren->clear();
        delete m_lobChildren;
        m_lobChildren = nullptr;
    }
    if (QELLOBObj* p = m_lobParent) {
        m_lobParent = nullptr;
        p->Release();
    }
    setInstance(nullptr);
}

void QELLOBObj::setInstance(QELTreeObj* instance)
{
    if (instance == m_instance)
        return;
    // The new instance is referenced before the old one is released, because the old one may hold
    // the last other reference to it.
    if (instance)
        instance->AddRef();
    QELTreeObj* old = m_instance;
    m_instance = instance;
    if (old)
        old->Release();
}

// ---- identity and names --------------------------------------------------------------

const ObjID& QELLOBObj::objID() const
{
    QELLOBAppLock lock;
    return m_instance->objID();
}

const ObjType* QELLOBObj::objType() const { return resolveLOBType(); }

ObjTypeID QELLOBObj::objTypeID() const
{
    QELLOBAppLock lock;
    const ObjType* t = objType();
    return t ? t->objTypeID() : ObjTypeID();
}

const QELString& QELLOBObj::name() const
{
    QELLOBAppLock lock;
    return m_instance->name();
}

const QELString& QELLOBObj::GetDisplayName() const
{
    static const QELString none;
    return m_displayName ? *m_displayName : none;
}

void QELLOBObj::SetDisplayName(const QELString& name)
{
    if (name.empty())
        m_displayName.reset();
    else
        m_displayName = std::make_unique<QELString>(name);
}

QELString QELLOBObj::systemName() const
{
    QELLOBAppLock lock;
    return physicalInstance()->name();
}

QELString QELLOBObj::fullName() const
{
    QELLOBAppLock lock;
    QELString text = m_instance->fullName();
    QELLOBApp* a = app();
    const ObjType* lob = a ? a->objTypeLOB() : nullptr;
    // Only an entry of type LOB can point elsewhere. An entry with full name A linked to an object
    // with full name B gives A-->B; an unlinked one gives A.
    if (lob && m_instance->objType() == lob) {
        const QELLOBObj* p = GetPhysicalObj();
        if (p != this)
            text += "-->" + p->m_instance->fullName();
    }
    return text;
}

bool QELLOBObj::isTempObj() const
{
    QELLOBAppLock lock;
    QELLOBApp* a = app();
    return a && a->isTempObjID(objID());
}

// Follows "LOBL" links from this entry to the object it stands for. Where A and B are LOB entries
// and C has another type, A to B to C gives C, while A to B to A ends at A. The result is never
// null, since the walk starts at this object.
QELLOBObj* QELLOBObj::GetPhysicalObj()
{
    QELLOBAppLock lock;
    QELLOBApp* a = app();
    const ObjType* lob = a ? a->objTypeLOB() : nullptr;
    // Follow the chain of entries; a chain that comes back to an entry
    // already seen ends there.
    QELLOBObj* current = this;
    std::unordered_set<const QELLOBObj*> seen;
    while (seen.insert(current).second) {
        const ObjType* t = current->m_instance ? current->m_instance->objType() : nullptr;
        if (!t || !lob || !(*t == *lob))
            return current;
        QELLinkV links = current->sourceLinks("LOBL");
        // No link, or more than one, names no single target, so the entry stands for itself.
        if (links.size() != 1)
            return current;
        QELLinkVIterator li(links, "LOBL");
        QELLinkVLOBObjIterator it(li, QELLinkArg::DST);
        auto* next = dynamic_cast<QELLOBObj*>(it());
        if (!next || next == current)
            return current;
        current = next;
    }
    return current;
}

QELTreeObj* QELLOBObj::physicalInstance() const { return GetPhysicalObj()->m_instance; }

// Finds the type to show. An object of another type than LOB gives its own type at once. A LOB
// entry names a class in LinkedCID, and DeletedID tells whether the linked object is gone: with
// the mark the class in LinkedCID is used, with 0 the attributes are reloaded first, and with
// another value the class in DeletedCID comes first.
const ObjType* QELLOBObj::resolveLOBType() const
{
    QELLOBAppLock lock;
    const QELLOBObj* p = GetPhysicalObj();
    QELTreeObj* inst = p->m_instance;
    const ObjType* type = inst->objType();
    QELLOBApp* a = app();
    const ObjType* lob = a ? a->objTypeLOB() : nullptr;
    if (!lob || type != lob)
        return type;

    const QELVField* linked = inst->QELAttributeContainer::findAttribute("LinkedCID");
    if (nullText(linked) || linked->asString() == "LOB")
        return type;
    const QELString code = linked->asString();
    const ObjType* linkedType = a->findObjType(code.c_str());
    if (!linkedType) {
        QELLog::Write(4, "QELLOBObj", __LINE__, "Could not find objType for _LinkedCID:(" + code + ")");
        return type;
    }
    // The field is looked up anew on each call, because the reload between the two uses may
    // replace it.
    auto deletedID = [&]() -> QELVField* {
        QELVField* f = inst->QELAttributeContainer::findAttribute("DeletedID");
        if (!f)
            throw QELException::format("QELLOBObj", __LINE__, "QELLOBObj", "objType",
                                       "Could not find _DeletedID attribute on %s.", objID().asString().c_str());
        return f;
    };
    uint32_t value = idValue(*deletedID());
    if (value == kNotDeletedMark)
        return linkedType;
    // Only a client tree object can be reloaded; with another instance the 0 stands and leads to
    // the mark below.
    if (value == 0)
        if (auto* c = dynamic_cast<QELClientTreeObj*>(inst))
            c->reloadAttributes("DeletedCID", "DeletedID", "DeletedTime", "DeletedName", nullptr);
    QELVField* deleted = deletedID();
    value = idValue(*deleted);
    // If the reload turns 0 into 57, the object is deleted and its type comes from DeletedCID;
    // without a usable class there, the linked type stands in.
    if (value != 0) {
        const QELVField* cid = inst->QELAttributeContainer::findAttribute("DeletedCID");
        if (!cid)
            throw QELException::format("QELLOBObj", __LINE__, "QELLOBObj", "objType",
                                       "Could not find _DeletedCID attribute on %s.", objID().asString().c_str());
        if (!nullText(cid))
            if (const ObjType* t = a->findObjType(cid->asString().c_str()))
                return t;
        return linkedType;
    }
    // Checked and not deleted: the mark is kept in memory only.
    QELVField mark(deleted->id(), QELVariant(kNotDeletedMark));
    // The next call finds the mark and returns early without a reload.
    if (QELClientApp* client = a->clientApp())
        client->NoRPCVFieldUpdate(mark, *deleted, inst);
    else
        deleted->setValueSilently(mark);
    return linkedType;
}

bool QELLOBObj::isInstanceDeleted() const
{
    QELLOBAppLock lock;
    QELTreeObj* inst = physicalInstance();
    QELLOBApp* a = app();
    const ObjType* lob = a ? a->objTypeLOB() : nullptr;
    if (!lob || inst->objType() != lob)
        return false;
    // Judges by what is in memory, without the reload that resolveLOBType does: 0 and 0xFFFFFFFF
    // give false, 57 gives true.
    const QELVField* f = inst->QELAttributeContainer::findAttribute("DeletedID");
    if (!f)
        return false;
    uint32_t v = idValue(*f);
    return v != 0 && v != kNotDeletedMark;
}

// ---- parent and children -------------------------------------------------------------

const QELAbstractObj* QELLOBObj::parent() const
{
    QELLOBAppLock lock;
    // Resolved on first use and kept by setParent, hence the const_cast. It stays null while the
    // instance has no parent or no facade is found for it.
    if (!m_lobParent)
        if (const QELAbstractObj* p = m_instance->parent())
            if (QELLOBApp* a = app())
                const_cast<QELLOBObj*>(this)->setParent(a->findObj(p->objID()));
    return m_lobParent;
}

const QELAbstractObj* QELLOBObj::parentInMemory() const
{
    QELLOBAppLock lock;
    if (!m_lobParent)
        if (const QELAbstractObj* p = m_instance->QELTreeObj::parent())
            if (QELLOBApp* a = app())
                const_cast<QELLOBObj*>(this)->setParent(a->findObjInMemory(p->objID()));
    return m_lobParent;
}

// Holds a reference to the parent facade. A parent that is not a facade clears the field, as null
// does.
void QELLOBObj::setParent(QELAbstractObj* parent)
{
    auto* p = dynamic_cast<QELLOBObj*>(parent);
    if (p == m_lobParent)
        return;
    if (p)
        p->AddRef();
    QELLOBObj* old = m_lobParent;
    m_lobParent = p;
    if (old)
        old->Release();
    // Keeps the instance tree in step with the facades. Clearing the parent leaves the instance's
    // parent as it is.
    if (p && m_instance)
        m_instance->setParent(p->m_instance);
}

// Picks the instance whose children the entry shows: its own when it is not linked or when the
// chain ends at another LOB entry, otherwise that of the linked object. The result is null when
// the chosen facade has no instance.
QELTreeObj* QELLOBObj::childSource()
{
    QELLOBObj* p = GetPhysicalObj();
    if (p == this)
        return instance();
    QELLOBApp* a = app();
    const ObjType* lob = a ? a->objTypeLOB() : nullptr;
    const ObjType* t = p->instance() ? p->instance()->objType() : nullptr;
    return lob && t && *t == *lob ? instance() : p->instance();
}

unsigned long QELLOBObj::numChildren() const
{
    QELLOBAppLock lock;
    return const_cast<QELLOBObj*>(this)->childSource()->numChildren();
}

int QELLOBObj::getChildList(QELTreeObjV*& children)
{
    QELLOBAppLock lock;
    QELLog::Write(0, "QELLOBObj", __LINE__, "QELLOBObj::getChildList gained control");
    if (!m_lobChildren)
        m_lobChildren = new QELChildObjV(this);
    // Set before the load, so the caller gets the list as it stands even when 0 is returned. The
    // list stays the facade's.
    children = m_lobChildren;
    QELTreeObjV* treeChildren = nullptr;
    int result = childSource()->getChildList(treeChildren);
    if (result && treeChildren)
        result = refillChildList(*treeChildren);
    QELLog::Write(0, "QELLOBObj", __LINE__, QELString("QELLOBObj::getChildList return=") << result);
    return result;
}

int QELLOBObj::getLoadedChildList(QELTreeObjV*& children)
{
    QELLOBAppLock lock;
    QELTreeObj* source = childSource();
    // Uses the list the source already holds and gives 0, with the argument untouched, when there
    // is none or the conversion fails.
    const QELChildObjV* loaded = source ? source->childList() : nullptr;
    if (!loaded || !refillChildList(*loaded))
        return 0;
    children = m_lobChildren;
    return 1;
}

int QELLOBObj::refillChildList(const QELTreeObjV& instanceChildren)
{
    QELLOBAppLock lock;
    if (!m_lobChildren)
        m_lobChildren = new QELChildObjV(this);
    // Refilled from the instance's list: no duplicates of an earlier load.
    QELTreeObjV facades;
    const int result = app()->CvtObjVToLOBV(instanceChildren, facades);
    for (QELTreeObj* c : *m_lobChildren)
        c->Release();
    m_lobChildren->clear();
    // Set for an empty list too, so children created later are added to it.
    m_childrenLoaded = true;
    m_lobChildren->reserve(facades.size());
    // Ids 5, 7, 5 give two children; each listed one holds one reference.
    std::unordered_set<ObjID> listed;
    for (QELTreeObj* f : facades)
        if (listed.insert(f->objID()).second) {
            f->AddRef();
            m_lobChildren->insert(f);
        }
    return result;
}

void QELLOBObj::insertChild(QELLOBObj* child)
{
    if (!child)
        return;
    if (!m_lobChildren)
        m_lobChildren = new QELChildObjV(this);
    m_childrenLoaded = true;
    if (m_lobChildren->findValue(child->objID()))
        return;
    child->AddRef();
    m_lobChildren->insert(child);
}

bool QELLOBObj::removeChild(const QELTreeObj* child)
{
    // The list's reference is released only if the child was in it. That may be the last one, so a
    // caller that goes on using the child holds its own, as deleteObjImpl does.
    if (!m_lobChildren || !m_lobChildren->remove(child))
        return false;
    const_cast<QELTreeObj*>(child)->Release();
    return true;
}

void QELLOBObj::dropChildList()
{
    if (!m_lobChildren)
        return;
    QELTreeObjV old;
    old.swap(*m_lobChildren);
    m_childrenLoaded = false;
    for (QELTreeObj* c : old) {
        auto* child = static_cast<QELLOBObj*>(c);
        // Parent and child hold each other. Clearing the child's pointer and releasing this object
        // ends that circle; the caller must hold a reference of its own, or the loop could destroy
        // this object.
        if (child->m_lobParent == this) {
            child->m_lobParent = nullptr;
            Release();
        }
        child->Release();
    }
}

QELTreeObj* QELLOBObj::createChild(const char* name, const ObjType& type, QELVFieldV& fields, QELLinkArgV& linkArgs)
{
    QELLOBAppLock lock;
    // Created under the physical object, so a child of a linked entry belongs to the object it
    // stands for.
    QELTreeObj* made = physicalInstance()->createChild(name, type, fields, linkArgs);
    if (!made)
        return nullptr;
    QELLOBApp* a = app();
    if (auto* known = a ? dynamic_cast<QELLOBObj*>(a->m_dictionary.find(made->objID())) : nullptr) {
        // A notice of the creation brought the object in already.
        known->setInstance(made);
        if (m_childrenLoaded)
            insertChild(known);
        return known;
    }
    auto* facade = new QELLOBObj(name, type, made->objID());
    facade->setInstance(made);
    // insertChild marks the list as loaded. On a list not yet loaded that would pass off this one
    // child as the whole list, hence the test.
    if (m_childrenLoaded)
        insertChild(facade);
    if (a)
        a->insertObj(facade);
    return facade;
}

QELTreeObj* QELLOBObj::createChild(const char* name, const ObjType& type)
{
    QELVFieldV fields;
    QELLinkArgV linkArgs;
    return createChild(name, type, fields, linkArgs);
}

int QELLOBObj::findDescendents(const ObjTypeV& types, const char* pattern, QELTreeObjV& result)
{
    QELLOBAppLock lock;
    QELLOBApp* a = app();
    return a && a->findDescendents(physicalInstance(), types, pattern, result);
}

// ---- object operations ---------------------------------------------------------------

namespace {
// Instances are linked with instances, so a facade is unwrapped before it is passed as a parent.
// Null stays null.
QELAbstractObj* instanceOf(const QELAbstractObj* obj)
{
    auto* f = dynamic_cast<const QELLOBObj*>(obj);
    return f ? f->instance() : const_cast<QELAbstractObj*>(obj);
}
} // namespace

// Works on the entry's own instance and not on the object it stands for; the copy and move methods
// below do the same.
bool QELLOBObj::renameObj(const char* newName)
{
    QELLOBAppLock lock;
    return m_instance->renameObj(newName);
}

QELTreeObj* QELLOBObj::copyObjTo(QELAbstractObj* newParent)
{
    QELLOBAppLock lock;
    return m_instance->copyObjTo(instanceOf(newParent));
}

bool QELLOBObj::moveObjTo(QELAbstractObj* newParent)
{
    QELLOBAppLock lock;
    return m_instance->moveObjTo(instanceOf(newParent));
}

bool QELLOBObj::canCopyObjTo(const QELAbstractObj* newParent) const
{
    QELLOBAppLock lock;
    return m_instance->canCopyObjTo(instanceOf(newParent));
}

bool QELLOBObj::canMoveObjTo(const QELAbstractObj* newParent) const
{
    QELLOBAppLock lock;
    return m_instance->canMoveObjTo(instanceOf(newParent));
}

bool QELLOBObj::canInsertChild(const ObjType& type) const
{
    QELLOBAppLock lock;
    return m_instance->canInsertChild(type);
}

// Goes through the application, which also takes the object out of its parent's list and the
// dictionary. The object may be gone on return unless the caller holds a reference.
bool QELLOBObj::deleteObj()
{
    QELLOBAppLock lock;
    QELLOBApp* a = app();
    return a && a->deleteObj(this);
}

bool QELLOBObj::purgeObj()
{
    QELLOBAppLock lock;
    QELLOBApp* a = app();
    return a && a->purgeObj(this);
}

void QELLOBObj::invokeMethodImpl(const MethodRow& method, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                                 unsigned long* status, QELString* message)
{
    // No model lock: the server call may take long.
    m_instance->invokeMethod(static_cast<uint32_t>(method.id), in, out, status, message);
}

// ---- attributes ---------------------------------------------------------------------

QELVField* QELLOBObj::findAttribute(uint32_t id) const
{
    // Attributes are read from the object at the end of the chain, so a linked entry shows those
    // of its target.
    QELLOBAppLock lock;
    return physicalInstance()->findAttribute(id);
}

bool QELLOBObj::packedValue(uint32_t id, QELVariant& value) const
{
    QELLOBAppLock lock;
    return physicalInstance()->packedValue(id, value);
}

QELVField* QELLOBObj::findAttribute(const char* name) const
{
    QELLOBAppLock lock;
    return physicalInstance()->findAttribute(name);
}

QELVField* QELLOBObj::findAttribute(const QELVField& field) const
{
    QELLOBAppLock lock;
    return physicalInstance()->findAttribute(field);
}

QELVField& QELLOBObj::operator[](uint32_t id) const
{
    QELLOBAppLock lock;
    if (QELVField* f = findAttribute(id))
        return *f;
    throw QELException::format("QELLOBObj", __LINE__, "QELLOBObj", "operator[](QELID)",
                               "Could not find attribute id %d", static_cast<int>(id));
}

QELVField& QELLOBObj::operator[](const char* name) const
{
    QELLOBAppLock lock;
    if (QELVField* f = findAttribute(name))
        return *f;
    throw QELException::format("QELLOBObj", __LINE__, "QELLOBObj", "operator[](LPCTSTR)",
                               "Could not find attribute \"%s\"", name ? name : "");
}

unsigned QELLOBObj::numAttributes() const
{
    QELLOBAppLock lock;
    return physicalInstance()->numAttributes();
}

QELAttributeIterator QELLOBObj::attributeIterator() const
{
    QELLOBAppLock lock;
    return QELAttributeIterator(*physicalInstance());
}

// Insertions and removals go to the entry's own instance, while the reads above go to the physical
// one. Without an instance the answer is false.
bool QELLOBObj::insertAttribute(QELVField* field) { return m_instance && m_instance->insertAttribute(field); }

bool QELLOBObj::holdPackedFields(QELFieldPack::Ptr& pack) { return m_instance && m_instance->holdPackedFields(pack); }

bool QELLOBObj::removeAttribute(uint32_t id) { return m_instance && m_instance->removeAttribute(id); }

// ---- links ---------------------------------------------------------------------------

void QELLOBObj::insertSourceLink(const QELLinkPtr& link)
{
    QELLOBAppLock lock;
    m_instance->insertSourceLink(link);
}

bool QELLOBObj::removeSourceLink(const QELLink& link)
{
    QELLOBAppLock lock;
    return m_instance->removeSourceLink(link);
}

const std::vector<QELLinkPtr>& QELLOBObj::sourceLinks() const
{
    // Links are the entry's own. GetPhysicalObj depends on that: it reads them to find the
    // physical object, so going through that object here would recurse without end. A caller that
    // walks the list while other threads may change it needs a lock scope of its own.
    QELLOBAppLock lock;
    return m_instance->sourceLinks();
}

unsigned QELLOBObj::numSourceLinks() const
{
    QELLOBAppLock lock;
    return m_instance->numSourceLinks();
}

void QELLOBObj::insertTargetLink(const QELLinkPtr& link)
{
    QELLOBAppLock lock;
    m_instance->insertTargetLink(link);
}

bool QELLOBObj::removeTargetLink(const QELLink& link)
{
    QELLOBAppLock lock;
    return m_instance->removeTargetLink(link);
}

const std::vector<QELLinkPtr>& QELLOBObj::targetLinks() const
{
    QELLOBAppLock lock;
    return m_instance->targetLinks();
}

unsigned QELLOBObj::numTargetLinks() const
{
    QELLOBAppLock lock;
    return m_instance->numTargetLinks();
}

QELLinkV QELLOBObj::sourceLinks(const char* linkType) const
{
    QELLOBAppLock lock;
    return linksOfType(m_instance->sourceLinks(), linkType);
}

QELLinkV QELLOBObj::targetLinks(const char* linkType) const
{
    QELLOBAppLock lock;
    return linksOfType(m_instance->targetLinks(), linkType);
}

unsigned QELLOBObj::numSourceLinks(const char* linkType) const
{
    return static_cast<unsigned>(sourceLinks(linkType).size());
}

unsigned QELLOBObj::numTargetLinks(const char* linkType) const
{
    return static_cast<unsigned>(targetLinks(linkType).size());
}

// ---- callbacks -------------------------------------------------------------------------

int QELLOBObj::addCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    QELLOBAppLock lock;
    // Registered on the instance, so setInstance with another one does not carry the callback
    // over. Without an instance nothing is registered and 0 is returned.
    return m_instance ? m_instance->addCallback(name, fn, word) : 0;
}

int QELLOBObj::addCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word)
{
    QELLOBAppLock lock;
    return m_instance ? m_instance->addCallback(name, obj, fn, word) : 0;
}

int QELLOBObj::addCallbacks(std::initializer_list<Registration> all)
{
    QELLOBAppLock lock;
    return m_instance ? m_instance->addCallbacks(all) : 0;
}

int QELLOBObj::removeCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    QELLOBAppLock lock;
    return m_instance ? m_instance->removeCallback(name, fn, word) : 0;
}

int QELLOBObj::removeCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                              unsigned long word)
{
    QELLOBAppLock lock;
    return m_instance ? m_instance->removeCallback(name, obj, fn, word) : 0;
}

int QELLOBObj::removeAllCallbacks(const QELString& name)
{
    QELLOBAppLock lock;
    return m_instance ? m_instance->removeAllCallbacks(name) : 0;
}

int QELLOBObj::callCallbacks(const QELString& name, void* data)
{
    QELLOBAppLock lock;
    // Callbacks run with the model lock held: they may use the model on this thread, while other
    // threads wait until they return.
    return m_instance ? m_instance->callCallbacks(name, data) : 0;
}

void QELLOBObj::enableCallbacks()
{
    QELLOBAppLock lock;
    if (m_instance)
        m_instance->enableCallbacks();
}

void QELLOBObj::disableCallbacks()
{
    QELLOBAppLock lock;
    if (m_instance)
        m_instance->disableCallbacks();
}

int QELLOBObj::callbacksEnabled() const
{
    QELLOBAppLock lock;
    return m_instance ? m_instance->callbacksEnabled() : 0;
}

// ---- identity --------------------------------------------------------------------------

int QELLOBObj::compareTo(const QELLOBObj* other) const
{
    QELLOBAppLock lock;
    const ObjID& a = m_instance->objID();
    // A missing object or instance sorts before this one. Otherwise the ids decide, and a lower id
    // here gives -1.
    if (!other || !other->m_instance)
        return 1;
    const ObjID& b = other->m_instance->objID();
    return a == b ? 0 : (a < b ? -1 : 1);
}

bool QELLOBObj::isEqual(const QELLOBObj* other) const
{
    QELLOBAppLock lock;
    // Compares the entries' own ids, so a linked entry does not equal its target. Null gives
    // false.
    return other && other->m_instance && m_instance->objID() == other->m_instance->objID();
}
