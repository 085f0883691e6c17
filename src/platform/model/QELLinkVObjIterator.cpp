/*
 * Steps the inner link iterator once per call and holds the object found until the next call or
 * reset.
 */
#include "QELLinkVObjIterator.h"

#include "QELAbstractApp.h"

QELObject* QELLinkVObjIterator::operator()()
{
    m_key = nullptr;
    const QELLink* l = m_links();
    if (l && g_theQELAbstractApp)
        m_key = g_theQELAbstractApp->findObj(l->side(m_side));
    return m_key;
}

void QELLinkVObjIterator::reset()
{
    m_links.reset();
    m_key = nullptr;
}
