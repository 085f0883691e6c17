/*
 * Translates a list of types to and from a record of their ids; the array that fromTargetToXmit
 * allocates is released through freeXmit.
 */
#include "ObjTypeV.h"

#include "QELAbstractApp.h"

bool ObjTypeV::fromXmitToTarget(const tagOBJTYPEIDV* x)
{
    if (!x || (x->count && !x->ids) || !g_theQELAbstractApp)
        return false;
    // Filled aside and swapped in at the end, so an unknown id leaves the list as it was.
    ObjTypeV v;
    for (uint32_t i = 0; i < x->count; ++i) {
        const ObjType* t = g_theQELAbstractApp->findObjType(x->ids[i]);
        if (!t)
            return false;
        v.push_back(t);
    }
    swap(v);
    return true;
}

bool ObjTypeV::fromTargetToXmit(tagOBJTYPEIDV* x) const
{
    if (!x)
        return false;
    x->count = static_cast<uint32_t>(size());
    x->ids = empty() ? nullptr : QELXmit::alloc<int32_t>(size());
    for (size_t i = 0; i < size(); ++i)
        x->ids[i] = (*this)[i] ? (*this)[i]->objTypeID().id() : 0;
    return true;
}

void ObjTypeV::freeXmit(tagOBJTYPEIDV* x)
{
    if (x)
        QELXmit::clear(*x);
}
