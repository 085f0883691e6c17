/*
 * Copies a link into and out of its transfer record and writes it as text. Null records are
 * refused before anything is touched.
 */
#include "QELLink.h"

QELString QELLink::asString() const
{
    QELString s(m_type);
    s << ' ' << m_src.asString() << "->" << m_dst.asString();
    return s;
}

bool QELLink::fromXmitToTarget(const tagLINK* x)
{
    if (!x)
        return false;
    m_type = QELString(x->linkType);
    m_src.fromXmitToTarget(&x->src);
    m_dst.fromXmitToTarget(&x->dst);
    m_flags = x->flags;
    return true;
}

bool QELLink::fromTargetToXmit(tagLINK* x) const
{
    if (!x)
        return false;
    // The type goes out with its length, through newText; freeXmit is the counterpart that clears
    // a filled record.
    x->linkType = QELXmit::newText(m_type.c_str(), m_type.size());
    m_src.fromTargetToXmit(&x->src);
    m_dst.fromTargetToXmit(&x->dst);
    x->flags = m_flags;
    return true;
}

void QELLink::freeXmit(tagLINK* x)
{
    if (x)
        QELXmit::clear(*x);
}
