/*
 * Atomic counting lets exactly one Release see zero and delete the object.
 */
#include "QELObject.h"

unsigned long QELObject::AddRef()
{
    return m_refs.fetch_add(1) + 1;
}

unsigned long QELObject::Release()
{
    unsigned long left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}
