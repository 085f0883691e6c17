/*
 * Moves all links between the vector and its record through the QELXmitVector templates, with null
 * records answered here.
 */
#include "QELLinkV.h"

#include "QELXmitVector.h"

bool QELLinkV::fromXmitToTarget(const tagLINKV* x)
{
    return x && QELXmitVector::fromXmit(*this, x->count, x->links);
}

bool QELLinkV::fromTargetToXmit(tagLINKV* x) const
{
    if (!x)
        return false;
    QELXmitVector::toXmit(*this, x->count, x->links);
    return true;
}

void QELLinkV::freeXmit(tagLINKV* x)
{
    if (x)
        QELXmit::clear(*x);
}
