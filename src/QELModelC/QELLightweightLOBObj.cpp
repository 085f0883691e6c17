/*
 * Answers questions about a model object from a row of fields and swaps in the full object when
 * the fields are not enough. The operations in the lower part run through promoting, which catches
 * the instance's LightweightObjectException, lets handleLightweightObjectException replace the
 * instance and runs the operation again. Child count and deleted state are read with
 * findAttribute, so they can promote too, while objType reads the fields without promoting and the
 * comparisons use ids alone. The instance pointer is the state they share: once it is switched,
 * later calls go straight to the full object.
 */
#include "QELLightweightLOBObj.h"

#include <cstdio>

#include "LightweightObjectException.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLightweightClientObj.h"
#include "QELLog.h"

namespace {
// Static, so that sourceLinks and targetLinks can return a reference to it that outlives the call.
const std::vector<QELLinkPtr> s_noLinks;

// Null when there is no application or it is of another class; the callers test for that.
QELLOBApp* lobApp() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

QELString address(const void* p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}
} // namespace

QELLightweightLOBObj::QELLightweightLOBObj(QELVFieldV& fields)
{
    QELLog::Write(0, "QELLightweightLOBObj",
                  __LINE__, "QELLightweightLOBObj::QELLightweightLOBObj[0x" + address(this) + "](QELVFieldV& srcFieldV)");
    auto* inst = new QELLightweightClientObj(fields);
    setInstance(inst);
    inst->Release(); // the facade's reference is the one left
}

QELLightweightLOBObj::~QELLightweightLOBObj()
{
    QELLog::Write(0, "QELLightweightLOBObj", __LINE__, "QELLightweightLOBObj::~QELLightweightLOBObj[0x" + address(this) + "]()");
    setInstance(nullptr);
}

bool QELLightweightLOBObj::isLightweight() const
{
    // The instance's class is the only mark of the state, so there is no flag to keep in step when
    // setInstance switches it.
    return dynamic_cast<const QELLightweightClientObj*>(instance()) != nullptr;
}

// Returns false with the instance unchanged when a precondition fails; promoting then answers its
// fallback.
bool QELLightweightLOBObj::handleLightweightObjectException(const QELException&)
{
    QELLOBApp* a = lobApp();
    const ObjType* type = instance() ? instance()->objType() : nullptr;
    if (!a || !type)
        return false;
    // Only bit 0 counts: flags 2 lets the promotion go on, flags 3 refuses it.
    const ObjClassRow* cls = a->objClass(type->asString().c_str());
    if (!cls || (cls->flags & 1))
        return false;
    auto* full = dynamic_cast<QELLOBObj*>(a->findObj(instance()->objID()));
    QELTreeObj* f = full ? full->instance() : nullptr;
    if (!f)
        return false;
    QELClientApp* client = a->clientApp();
    // Values the full object already holds win over the row's. If the row has "nchild" and "name"
    // and the full object holds "name", only "nchild" is copied across.
    QELAttributeIterator fields(*instance());
    while (auto* field = static_cast<QELVField*>(fields()))
        if (!f->heldAttribute(field->id()))
            client->NoRPCVFieldUpdate(new QELVField(*field), f);
    // Comes after the loop because the iterator walks the old instance, which this call replaces.
    setInstance(f);
    return true;
}

// The operation must call instance() inside its own body: a pointer fetched beforehand would send
// the second run to the old instance. It may run twice, so it should change nothing before the
// point where it can throw. Exceptions of other types pass through to the caller. Const queries
// promote as well, hence the const_cast.
template <class Op, class R> R QELLightweightLOBObj::promoting(Op op, R fallback) const
{
    try {
        return op();
    } catch (const LightweightObjectException& e) {
        if (!const_cast<QELLightweightLOBObj*>(this)->handleLightweightObjectException(e))
            return fallback;
    }
    return op(); // once more on the full object; not guarded
}

// ---- answers from the fields ----------------------------------------------------------------

unsigned long QELLightweightLOBObj::numChildren() const
{
    // The lookup may promote, so the count can come from the full object. A missing field counts
    // as 0.
    const QELVField* f = findAttribute(QELLightweightClientObj::fieldIDs().nchild);
    if (!f)
        return 0;
    // The field may be signed or unsigned, and the accessor has to match its type. A value that
    // cannot be converted also gives 0.
    try {
        return f->type() == QELV_LONG ? static_cast<unsigned long>(f->asLong()) : f->asULong();
    } catch (...) {
        return 0;
    }
}

bool QELLightweightLOBObj::isInstanceDeleted() const
{
    const QELVField* f = findAttribute("deleted");
    if (!f)
        return false;
    // An unreadable value counts as not deleted, just like a missing field.
    try {
        return f->asByte() != 0;
    } catch (...) {
        return false;
    }
}

// Only the LOB type is refined; another type is returned as it is. Without a usable "LinkedCID"
// the answer is the LOB type and "DeletedCID" is not consulted. If "LinkedCID" names a type the
// application does not know, "DeletedCID" is tried next, and the LOB type is the last resort.
const ObjType* QELLightweightLOBObj::objType() const
{
    QELTreeObj* inst = instance();
    const ObjType* type = inst ? inst->objType() : nullptr;
    QELLOBApp* a = lobApp();
    const ObjType* lob = a ? a->objTypeLOB() : nullptr;
    if (!type || !lob || type != lob)
        return type;
    // The fields decide, read without promotion.
    auto typeOf = [&](const char* attr) -> const ObjType* {
        // The qualified call bypasses the instance's own override, which could throw and start a
        // promotion.
        const QELVField* f = inst->QELAttributeContainer::findAttribute(attr);
        if (!f || f->isNull() || f->asString().empty())
            return nullptr;
        return a->findObjType(f->asString().c_str());
    };
    const QELVField* linked = inst->QELAttributeContainer::findAttribute("LinkedCID");
    if (!linked || linked->isNull() || linked->asString().empty())
        return lob;
    if (const ObjType* t = typeOf("LinkedCID"))
        return t;
    if (const ObjType* t = typeOf("DeletedCID"))
        return t;
    return lob;
}

QELString QELLightweightLOBObj::fullName() const { return instance()->fullName(); }

bool QELLightweightLOBObj::renameObj(const char* newName)
{
    bool ok = instance()->renameObj(newName);
    // The field is changed only after the instance reports success, so a failed rename leaves the
    // old name readable here.
    if (ok && newName)
        if (QELVField* f = findAttribute("name"))
            f->setValueSilently(QELVariant(newName));
    return ok;
}

bool QELLightweightLOBObj::deleteObj()
{
    QELLOBAppLock lock;
    QELLOBApp* a = lobApp();
    QELTreeObj* inst = instance();
    if (!a || !inst)
        return false;
    // Removing the object from the application may drop other references to this facade, and the
    // code below still runs in it.
    AddRef(); // alive to the end
    // Copied by value, since the lookups below need the id after the instance may have changed.
    const ObjID id = inst->objID();
    bool ok = false;
    if (isLightweight()) {
        // The server deletes the object; the full object, when memory holds
        // it, goes as its own delete would take it.
        ok = inst->deleteObj();
        // A refused delete leaves the object in memory untouched.
        if (ok)
            if (auto* full = dynamic_cast<QELLOBObj*>(a->findObjInMemory(id)))
                a->deleteObjImpl(full, true);
    } else if (auto* full = dynamic_cast<QELLOBObj*>(a->findObjInMemory(id))) {
        // Already promoted: the application's own delete does both the server call and the
        // removal.
        ok = a->deleteObj(full);
    } else {
        // Promoted, but the application no longer has the object in memory, so only the instance
        // is left to ask.
        ok = inst->deleteObj();
    }
    Release();
    return ok;
}

// ---- operations with promotion -----------------------------------------------------------------

QELVField* QELLightweightLOBObj::findAttribute(uint32_t id) const
{
    // The cast gives R the pointer type; a bare nullptr would make it nullptr_t, which cannot hold
    // the operation's result.
    return promoting([&] { return instance()->findAttribute(id); }, static_cast<QELVField*>(nullptr));
}

QELVField* QELLightweightLOBObj::findAttribute(const char* name) const
{
    return promoting([&] { return instance()->findAttribute(name); }, static_cast<QELVField*>(nullptr));
}

QELVField* QELLightweightLOBObj::findAttribute(const QELVField& field) const
{
    return promoting([&] { return instance()->findAttribute(field); }, static_cast<QELVField*>(nullptr));
}

QELVField& QELLightweightLOBObj::operator[](uint32_t id) const
{
    // A failed promotion also arrives here as null, so the caller sees the same exception as for
    // an unknown id.
    if (QELVField* f = findAttribute(id))
        return *f;
    throw QELException::format("QELLightweightLOBObj", __LINE__, "QELLightweightLOBObj", "operator[](LPCTSTR)",
                               "Could not find attribute \"%u\"", static_cast<unsigned>(id));
}

QELVField& QELLightweightLOBObj::operator[](const char* name) const
{
    if (QELVField* f = findAttribute(name))
        return *f;
    throw QELException::format("QELLightweightLOBObj", __LINE__, "QELLightweightLOBObj", "operator[](LPCTSTR)",
                               "Could not find attribute \"%s\"", name ? name : "");
}

const QELAbstractObj* QELLightweightLOBObj::parent() const
{
    // The base class is named explicitly here and in the similar calls below; an unqualified call
    // would re-enter this override without end.
    return promoting([&] { return QELLOBObj::parent(); }, static_cast<const QELAbstractObj*>(nullptr));
}

int QELLightweightLOBObj::findDescendents(const ObjTypeV& types, const char* pattern, QELTreeObjV& result)
{
    return promoting([&] { return QELLOBObj::findDescendents(types, pattern, result); }, 1);
}

bool QELLightweightLOBObj::canCopyObjTo(const QELAbstractObj* newParent) const
{
    return promoting([&] { return instance()->canCopyObjTo(newParent); }, false);
}

bool QELLightweightLOBObj::canMoveObjTo(const QELAbstractObj* newParent) const
{
    return promoting([&] { return instance()->canMoveObjTo(newParent); }, false);
}

QELTreeObj* QELLightweightLOBObj::copyObjTo(QELAbstractObj* newParent)
{
    return promoting([&] { return instance()->copyObjTo(newParent); }, static_cast<QELTreeObj*>(nullptr));
}

bool QELLightweightLOBObj::moveObjTo(QELAbstractObj* newParent)
{
    return promoting([&] { return instance()->moveObjTo(newParent); }, false);
}

int QELLightweightLOBObj::getChildList(QELTreeObjV*& children)
{
    return promoting(
        [&] {
            // The probe is made only for its exception, which has promoting switch the instance
            // before the children are listed. On the second run the facade is no longer
            // lightweight, so the probe is skipped.
            if (isLightweight()) {
                QELTreeObjV* probe = nullptr;
                instance()->getChildList(probe); // throws while lightweight
            }
            return QELLOBObj::getChildList(children);
        },
        1);
}

QELTreeObj* QELLightweightLOBObj::createChild(const char* name, const ObjType& type, QELVFieldV& fields,
                                              QELLinkArgV& linkArgs)
{
    return promoting([&] { return QELLOBObj::createChild(name, type, fields, linkArgs); },
                     static_cast<QELTreeObj*>(nullptr));
}

QELTreeObj* QELLightweightLOBObj::createChild(const char* name, const ObjType& type)
{
    return promoting([&] { return QELLOBObj::createChild(name, type); }, static_cast<QELTreeObj*>(nullptr));
}

void QELLightweightLOBObj::insertSourceLink(const QELLinkPtr& link)
{
    // The lambda returns true only because promoting needs a value to pass on; the result is
    // dropped.
    promoting([&] { instance()->insertSourceLink(link); return true; }, true);
}

bool QELLightweightLOBObj::removeSourceLink(const QELLink& link)
{
    return promoting([&] { return instance()->removeSourceLink(link); }, true);
}

const std::vector<QELLinkPtr>& QELLightweightLOBObj::sourceLinks() const
{
    // Passes a pointer through promoting, which returns by value: a vector would be copied and the
    // reference returned here would dangle.
    return *promoting([&] { return &instance()->sourceLinks(); }, &s_noLinks);
}

unsigned QELLightweightLOBObj::numSourceLinks() const
{
    return promoting([&] { return instance()->numSourceLinks(); }, 0u);
}

void QELLightweightLOBObj::insertTargetLink(const QELLinkPtr& link)
{
    promoting([&] { instance()->insertTargetLink(link); return true; }, true);
}

bool QELLightweightLOBObj::removeTargetLink(const QELLink& link)
{
    return promoting([&] { return instance()->removeTargetLink(link); }, true);
}

const std::vector<QELLinkPtr>& QELLightweightLOBObj::targetLinks() const
{
    return *promoting([&] { return &instance()->targetLinks(); }, &s_noLinks);
}

unsigned QELLightweightLOBObj::numTargetLinks() const
{
    return promoting([&] { return instance()->numTargetLinks(); }, 0u);
}

// Orders by id alone, so a lightweight facade and a full one for the same id compare as 0, and
// neither is promoted. A null or instance-less other sorts before this object.
int QELLightweightLOBObj::compareTo(const QELLOBObj* other) const
{
    if (!other || !other->instance())
        return 1;
    const ObjID& a = instance()->objID();
    const ObjID& b = other->instance()->objID();
    return a == b ? 0 : (a < b ? -1 : 1);
}

bool QELLightweightLOBObj::isEqual(const QELLOBObj* other) const
{
    return other && other->instance() && instance()->objID() == other->instance()->objID();
}
