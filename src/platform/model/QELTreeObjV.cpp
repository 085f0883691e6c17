/*
 * Searches and edits lists of tree object pointers, by a linear scan unless an index exists. A
 * child list can carry a temporary id index, which an Indexed object builds and drops again.
 * insert and remove keep it in step with the vector, and findValue then answers from it alone.
 */
#include "QELTreeObjV.h"

#include <algorithm>

#include "QELTreeObj.h"

QELTreeObj* QELTreeObjV::findValue(const ObjID& id) const
{
    for (QELTreeObj* o : *this)
        if (o && o->objID() == id)
            return o;
    return nullptr;
}

bool QELTreeObjV::remove(const QELTreeObj* obj)
{
    auto it = std::find(begin(), end(), obj);
    if (it == end())
        return false;
    erase(it);
    return true;
}

void QELTreeObjV::clearAndDestroy()
{
    std::vector<QELTreeObj*> members;
    // The list is emptied first, so code run by a Release does not meet members that are being
    // released.
    members.swap(*this);
    for (QELTreeObj* o : members)
        if (o)
            o->Release();
}

void QELChildObjV::insert(QELTreeObj* obj)
{
    push_back(obj);
    // emplace keeps an entry that exists, so the index holds the first member of an id, as a scan
    // would find.
    if (m_index && obj)
        m_index->emplace(obj->objID(), obj);
}

bool QELChildObjV::remove(const QELTreeObj* obj)
{
    if (!QELTreeObjV::remove(obj))
        return false;
    if (m_index && obj)
        if (auto at = m_index->find(obj->objID()); at != m_index->end() && at->second == obj) {
            // Another member of the same id, if any, is found from now on.
            m_index->erase(at);
            if (QELTreeObj* other = QELTreeObjV::findValue(obj->objID()))
                m_index->emplace(other->objID(), other);
        }
    return true;
}

QELTreeObj* QELChildObjV::findValue(const ObjID& id) const
{
    if (!m_index)
        return QELTreeObjV::findValue(id);
    auto at = m_index->find(id);
    return at == m_index->end() ? nullptr : at->second;
}

QELChildObjV::Indexed::Indexed(QELChildObjV& list) : m_list(list), m_mine(!list.m_index)
{
    // A nested Indexed shares the outer one's index and must not drop it.
    if (!m_mine)
        return;
    m_list.m_index = std::make_unique<std::unordered_map<ObjID, QELTreeObj*>>();
    m_list.m_index->reserve(m_list.size());
    for (QELTreeObj* o : m_list)
        if (o)
            m_list.m_index->emplace(o->objID(), o);
}

QELChildObjV::Indexed::~Indexed()
{
    if (m_mine)
        m_list.m_index.reset();
}
