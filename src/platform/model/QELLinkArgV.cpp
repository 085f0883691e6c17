/*
 * Passes the whole vector to the QELXmitVector templates, which work on the record's count and
 * array; null records are answered here.
 */
#include "QELLinkArgV.h"

#include "QELXmitVector.h"

bool QELLinkArgV::fromXmitToTarget(const tagLINKARGV* x)
{
    return x && QELXmitVector::fromXmit(*this, x->count, x->args);
}

bool QELLinkArgV::fromTargetToXmit(tagLINKARGV* x) const
{
    if (!x)
        return false;
    QELXmitVector::toXmit(*this, x->count, x->args);
    return true;
}

void QELLinkArgV::freeXmit(tagLINKARGV* x)
{
    if (x)
        QELXmit::clear(*x);
}
