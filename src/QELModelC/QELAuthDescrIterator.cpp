/*
 * Walks the rights table by index, making a new QELAuthDescr at each step; key() builds the
 * current one without moving, and operator() moves on only after a non-null answer.
 */
#include "QELAuthDescrIterator.h"

#include "QELAuthDescr.h"
#include "QELAuthorization.h"

QELAuthDescrIterator::QELAuthDescrIterator(const ObjID* obj) : m_obj(obj) {}

QELAuthDescrIterator::QELAuthDescrIterator(const QELAuthorization& auth, const ObjID* obj)
    : m_auth(&auth), m_obj(obj)
{
}

QELAuthDescrIterator::QELAuthDescrIterator(const QELAuthDescrIterator& other)
    : QELIterator(), m_auth(other.m_auth), m_obj(other.m_obj)
{
}

QELAuthDescrIterator& QELAuthDescrIterator::operator=(const QELAuthDescrIterator& other)
{
    m_auth = other.m_auth;
    m_obj = other.m_obj;
    // The position is not taken over: an assigned iterator starts again at the first right.
    m_index = 0;
    return *this;
}

QELObject* QELAuthDescrIterator::key() const
{
    auto* d = new QELAuthDescr;
    if (!QELAuthorization::describe(m_index, *d, m_obj)) {
        // Past the table the unused object is given back here; otherwise the caller receives it.
        d->Release();
        return nullptr;
    }
    return d;
}

QELObject* QELAuthDescrIterator::operator()()
{
    QELObject* d = key();
    if (d)
        ++m_index;
    return d;
}
