/*
 * Supplies the behaviour a model object can derive from its type, its parent chain and its two
 * link vectors; storage and tree edits are left to pure virtual methods. Copy and move checks
 * build on each other and end in canInsertChild, which asks the object's type. The invokeMethod
 * overloads form a funnel: the variadic one goes to vinvokeMethod, which packs the arguments and
 * calls the overload by name; that one and the overload by id look the method up through
 * g_theQELAbstractApp and hand its row to invokeMethodImpl, which a class with a server overrides.
 */
#include "QELAbstractObj.h"

#include <algorithm>

#include "ObjType.h"
#include "QELAbstractApp.h"
#include "QELInvokeMethodException.h"
#include "QELMethodParamV.h"
#include "QELTreeObj.h"
#include "QELTreeObjV.h"
#include "XCMETHOD_PARAMS.h"

const char* const QELAbstractObj::maintenanceNotify = "QELAbstractObj::maintenanceNotify";
const char* const QELAbstractObj::linkNotify = "QELAbstractObj::linkNotify";
const char* const QELAbstractObj::updateObjIDNotify = "QELAbstractObj::updateObjIDNotify";

ObjTypeID QELAbstractObj::objTypeID() const
{
    const ObjType* t = objType();
    return t ? t->objTypeID() : ObjTypeID();
}

QELString QELAbstractObj::fullName() const
{
    // Collected from this object upwards, then written in reverse: C under B under A gives
    // "A/B/C". The cap of 256 ends the walk even if the parent chain loops; a deeper chain loses
    // its topmost names. An empty root name adds no leading slash.
    std::vector<const QELAbstractObj*> chain;
    for (const QELAbstractObj* o = this; o && chain.size() < 256; o = o->parent())
        chain.push_back(o);
    QELString s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!s.empty())
            s << '/';
        s << (*it)->name();
    }
    return s;
}

unsigned long QELAbstractObj::numChildren() const { return numSourceLinks(); }

// Compares ids as well as pointers, so a second instance of the same object also counts as the
// ancestor. A null obj gives false.
static bool isAncestorOrSelf(const QELAbstractObj* candidate, const QELAbstractObj* obj)
{
    for (const QELAbstractObj* p = obj; p; p = p->parent())
        if (p == candidate || p->objID() == candidate->objID())
            return true;
    return false;
}

bool QELAbstractObj::canCopyObjTo(const QELAbstractObj* newParent) const
{
    return newParent && objType() && newParent->canInsertChild(*objType());
}

bool QELAbstractObj::canMoveObjTo(const QELAbstractObj* newParent) const
{
    // Not under itself or its own subtree.
    return canCopyObjTo(newParent) && !isAncestorOrSelf(this, newParent);
}

bool QELAbstractObj::canInsertChild(const ObjType& type) const
{
    // An object without a type accepts no children. Types are compared by value, so the caller's
    // ObjType need not be the instance in the list.
    const ObjType* mine = objType();
    if (!mine)
        return false;
    const auto& children = mine->childTypes();
    return std::find_if(children.begin(), children.end(), [&](const ObjType* t) { return t && *t == type; }) !=
           children.end();
}

bool QELAbstractObj::isChild(const QELAbstractObj* obj) const { return obj && obj->parent() == this; }

bool QELAbstractObj::isChild(const char* name) const
{
    if (!name)
        return false;
    // getChildList is not const, hence the cast; a failed call or a null list counts as having no
    // such child.
    QELTreeObjV* children = nullptr;
    if (!const_cast<QELAbstractObj*>(this)->getChildList(children) || !children)
        return false;
    for (QELTreeObj* c : *children)
        if (c && c->name() == name)
            return true;
    return false;
}

void QELAbstractObj::insertSourceLink(const QELLinkPtr& link)
{
    // Null and already listed links are ignored, so QELApp can attach a link again when its other
    // end comes into memory.
    if (link && std::find(m_sourceLinks.begin(), m_sourceLinks.end(), link) == m_sourceLinks.end())
        m_sourceLinks.push_back(link);
}

static bool removeLinkFrom(std::vector<QELLinkPtr>& v, const QELLink& link)
{
    // Matched with sameKey, not by address, so the argument need not be the stored instance. At
    // most one entry goes.
    auto it = std::find_if(v.begin(), v.end(), [&](const QELLinkPtr& p) { return p && p->sameKey(link); });
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

bool QELAbstractObj::removeSourceLink(const QELLink& link) { return removeLinkFrom(m_sourceLinks, link); }

void QELAbstractObj::insertTargetLink(const QELLinkPtr& link)
{
    if (link && std::find(m_targetLinks.begin(), m_targetLinks.end(), link) == m_targetLinks.end())
        m_targetLinks.push_back(link);
}

bool QELAbstractObj::removeTargetLink(const QELLink& link) { return removeLinkFrom(m_targetLinks, link); }

void QELAbstractObj::invokeMethod(uint32_t methodID, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                                  unsigned long* status, QELString* message)
{
    // No application and an unknown id end the same way: an exception, with out not yet written.
    const MethodRow* m = g_theQELAbstractApp ? g_theQELAbstractApp->method(static_cast<int32_t>(methodID)) : nullptr;
    if (!m)
        throw QELInvokeMethodException(__FILE__, __LINE__, "QELAbstractObj", "invokeMethod",
                                       QELString::format("unknown method id %u", unsigned(methodID)), methodID, -1);
    invokeMethodImpl(*m, in, out, status, message);
}

void QELAbstractObj::invokeMethod(const char* methodName, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                                  unsigned long* status, QELString* message)
{
    // A null name skips the lookup and is reported as an empty name; the exception carries method
    // id 0, as none is known.
    const MethodRow* m = g_theQELAbstractApp && methodName ? g_theQELAbstractApp->method(methodName) : nullptr;
    if (!m)
        throw QELInvokeMethodException(__FILE__, __LINE__, "QELAbstractObj", "invokeMethod",
                                       QELString::format("unknown method \"%s\"", methodName ? methodName : ""),
                                       0, -1);
    invokeMethodImpl(*m, in, out, status, message);
}

void QELAbstractObj::invokeMethod(const char* methodName, tagMETHOD_PARAMS** out, unsigned long* status,
                                  QELString* message, ...)
{
    va_list args;
    va_start(args, message);
    // vinvokeMethod reports failure by throwing, and va_end has to run on that path too.
    try {
        vinvokeMethod(methodName, out, status, message, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void QELAbstractObj::vinvokeMethod(const char* methodName, tagMETHOD_PARAMS** out, unsigned long* status,
                                   QELString* message, va_list args)
{
    QELMethodParamV params;
    // Reads pairs until a parameter number 0: 1, &a, 2, &b, 0 gives two parameters. Without the
    // final 0 the loop would read past the arguments. Numbers are narrowed to 16 bits, so they
    // must not exceed 65535.
    for (;;) {
        unsigned id = va_arg(args, unsigned);
        if (id == 0)
            break;
        const QELVariant* v = va_arg(args, const QELVariant*);
        params.append(static_cast<uint16_t>(id), v);
    }
    // The packed input belongs to this method and is released on both the normal and the throwing
    // path.
    tagMETHOD_PARAMS* in = params.toXmit();
    try {
        invokeMethod(methodName, in, out, status, message);
    } catch (...) {
        XCMETHOD_PARAMS::release(in);
        throw;
    }
    XCMETHOD_PARAMS::release(in);
}

void QELAbstractObj::invokeMethodImpl(const MethodRow& method, tagMETHOD_PARAMS*, tagMETHOD_PARAMS** out,
                                      unsigned long*, QELString*)
{
    // Cleared before the throw, so a caller that catches the exception does not release a stale
    // pointer.
    if (out)
        *out = nullptr;
    throw QELInvokeMethodException(__FILE__, __LINE__, "QELAbstractObj", "invokeMethodImpl",
                                   "no server to run the method", static_cast<uint32_t>(method.id), -1);
}
