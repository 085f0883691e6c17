#pragma once
// Tree objects keyed by ObjID. Holds plain pointers; the owner of the
// dictionary decides about references.
#include <unordered_map>

#include "ObjID.h"

class QELTreeObj;

class QELTreeObjDictionary {
public:
    // False when the id is taken (the entry stays).
    bool insert(QELTreeObj* obj);
    QELTreeObj* find(const ObjID& id) const
    {
        auto it = m_map.find(id);
        return it == m_map.end() ? nullptr : it->second;
    }
    // Takes the entry of the object's id out and answers it, null when absent.
    QELTreeObj* remove(const QELTreeObj* obj);
    QELTreeObj* remove(const ObjID& id);
    size_t entries() const { return m_map.size(); }
    void clear() { m_map.clear(); }

    auto begin() const { return m_map.begin(); }
    auto end() const { return m_map.end(); }

private:
    std::unordered_map<ObjID, QELTreeObj*> m_map;
};
