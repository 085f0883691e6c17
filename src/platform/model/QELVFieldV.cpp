#include "QELVFieldV.h"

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
    if (!x || (x->count && !x->fields))
        return false;
    QELVFieldV v;
    v.resize(x->count);
    for (uint32_t i = 0; i < x->count; ++i)
        if (!v[i].fromXmitToTarget(&x->fields[i]))
            return false;
    swap(v);
    return true;
}

bool QELVFieldV::fromTargetToXmit(tagQELVFIELDV* x) const
{
    if (!x)
        return false;
    x->count = static_cast<uint32_t>(size());
    x->fields = empty() ? nullptr : QELXmit::alloc<tagQELVFIELD>(size());
    for (size_t i = 0; i < size(); ++i)
        (*this)[i].fromTargetToXmit(&x->fields[i]);
    return true;
}

void QELVFieldV::freeXmit(tagQELVFIELDV* x)
{
    if (x)
        QELXmit::clear(*x);
}
