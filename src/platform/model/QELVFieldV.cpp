/*
 * Looks up attribute fields by a scan in order, and converts whole vectors to and from their
 * transmit record through QELXmitVector.
 */
#include "QELVFieldV.h"

#include "QELXmitVector.h"

// The pointer goes into the vector's own storage and is dead once that reallocates.
const QELVField* QELVFieldV::find(uint32_t id) const
{
    for (const auto& f : *this)
        if (f.id() == id)
            return &f;
    return nullptr;
}

QELVField* QELVFieldV::find(uint32_t id)
{
    for (auto& f : *this)
        if (f.id() == id)
            return &f;
    return nullptr;
}

bool QELVFieldV::fromXmitToTarget(const tagQELVFIELDV* x)
{
    return x && QELXmitVector::fromXmit(*this, x->count, x->fields);
}

bool QELVFieldV::fromTargetToXmit(tagQELVFIELDV* x) const
{
    if (!x)
        return false;
    QELXmitVector::toXmit(*this, x->count, x->fields);
    return true;
}

void QELVFieldV::freeXmit(tagQELVFIELDV* x)
{
    if (x)
        QELXmit::clear(*x);
}
