/*
 * Copies a link argument to and from its transfer record, refusing a null one.
 */
#include "QELLinkArg.h"

bool QELLinkArg::fromXmitToTarget(const tagLINKARG* x)
{
    // Tested before any member is written, so a refused record leaves the argument unchanged.
    if (!x || (x->side != SRC && x->side != DST))
        return false;
    m_type = QELString(x->linkType);
    m_side = static_cast<Side>(x->side);
    m_other.fromXmitToTarget(&x->other);
    m_flags = x->flags;
    return true;
}

bool QELLinkArg::fromTargetToXmit(tagLINKARG* x) const
{
    if (!x)
        return false;
    x->linkType = QELXmit::newText(m_type.c_str(), m_type.size());
    m_other.fromTargetToXmit(&x->other);
    x->side = m_side;
    x->flags = m_flags;
    return true;
}
