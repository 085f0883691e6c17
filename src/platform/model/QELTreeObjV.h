#pragma once
// A vector of tree objects. It does not count references by itself:
// clearAndDestroy releases one reference of each member, clear only forgets
// them.
#include <vector>

#include "ObjID.h"

class QELTreeObj;

class QELTreeObjV : public std::vector<QELTreeObj*> {
public:
    QELTreeObjV() = default;
    explicit QELTreeObjV(size_t capacity) { reserve(capacity); }
    virtual ~QELTreeObjV() = default;

    using std::vector<QELTreeObj*>::insert;
    void insert(QELTreeObj* obj) { push_back(obj); }
    size_t entries() const { return size(); }
    // The member with the id, or null.
    QELTreeObj* findValue(const ObjID& id) const;
    // Removes the first occurrence; false when absent.
    bool remove(const QELTreeObj* obj);
    void clearAndDestroy();
};

// The loaded child list of a tree object, owned by that object.
class QELChildObjV : public QELTreeObjV {
public:
    explicit QELChildObjV(QELTreeObj* owner) : m_owner(owner) {}
    QELTreeObj* owner() const { return m_owner; }

private:
    QELTreeObj* m_owner;
};
