/*
 * Adds and removes tree objects in a hash map by id, leaving reference counts alone.
 */
#include "QELTreeObjDictionary.h"

#include "QELTreeObj.h"

bool QELTreeObjDictionary::insert(QELTreeObj* obj)
{
    return obj && m_map.emplace(obj->objID(), obj).second;
}

QELTreeObj* QELTreeObjDictionary::remove(const QELTreeObj* obj)
{
    if (!obj)
        return nullptr;
    auto it = m_map.find(obj->objID());
    // A different object stored under the same id stays, so a duplicate cannot evict it.
    if (it == m_map.end() || it->second != obj)
        return nullptr;
    QELTreeObj* o = it->second;
    m_map.erase(it);
    return o;
}

QELTreeObj* QELTreeObjDictionary::remove(const ObjID& id)
{
    auto it = m_map.find(id);
    if (it == m_map.end())
        return nullptr;
    QELTreeObj* o = it->second;
    m_map.erase(it);
    return o;
}
