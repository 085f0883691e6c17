#include "QELLinkV.h"

bool QELLinkV::fromXmitToTarget(const tagLINKV* x)
{
    if (!x || (x->count && !x->links))
        return false;
    QELLinkV v;
    v.resize(x->count);
    for (uint32_t i = 0; i < x->count; ++i)
        v[i].fromXmitToTarget(&x->links[i]);
    swap(v);
    return true;
}

bool QELLinkV::fromTargetToXmit(tagLINKV* x) const
{
    if (!x)
        return false;
    x->count = static_cast<uint32_t>(size());
    x->links = empty() ? nullptr : QELXmit::alloc<tagLINK>(size());
    for (size_t i = 0; i < size(); ++i)
        (*this)[i].fromTargetToXmit(&x->links[i]);
    return true;
}

void QELLinkV::freeXmit(tagLINKV* x)
{
    if (x)
        QELXmit::clear(*x);
}
