/*
 * Counts references for the handle and compares handles by their objects, with the empty cases
 * settled before an object is touched.
 */
#include "RPQELLOBObj.h"

#include "QELLOBObj.h"

RPQELLOBObj& RPQELLOBObj::operator=(const RPQELLOBObj& other)
{
    QELLOBObj* next = other.m_obj;
    // Adding before releasing keeps self-assignment sound: a count of 1 goes to 2 and back, never
    // to 0.
    if (next)
        next->AddRef();
    QELLOBObj* old = m_obj;
    m_obj = next;
    if (old)
        old->Release();
    return *this;
}

RPQELLOBObj::~RPQELLOBObj()
{
    if (QELLOBObj* o = m_obj) {
        // Emptied first, so code run by the release finds no pointer here.
        m_obj = nullptr;
        o->Release();
    }
}

bool RPQELLOBObj::operator==(const RPQELLOBObj& other) const { return isEqual(&other); }

bool RPQELLOBObj::operator<(const RPQELLOBObj& other) const
{
    if (!m_obj)
        return other.m_obj != nullptr;
    if (!other.m_obj)
        return false;
    return m_obj->compareTo(other.m_obj) < 0;
}

int RPQELLOBObj::compareTo(const RPQELLOBObj* other) const
{
    if (!other)
        return 1;
    if (!m_obj)
        return other->m_obj ? -1 : 0;
    if (!other->m_obj)
        return 1;
    return m_obj->compareTo(other->m_obj);
}

bool RPQELLOBObj::isEqual(const RPQELLOBObj* other) const
{
    if (!other)
        return false;
    if (!m_obj)
        return other->m_obj == nullptr;
    if (!other->m_obj)
        return false;
    return m_obj->isEqual(other->m_obj);
}

// Empty handles are equal to each other, so they share the hash 0.
size_t RPQELLOBObj::hash() const { return m_obj ? m_obj->hash() : 0; }
