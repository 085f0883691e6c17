#pragma once
// A vector of tree objects. It does not count references by itself:
// clearAndDestroy releases one reference of each member, clear only forgets
// them.
#include <memory>
#include <unordered_map>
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

    // As the vector's, and through the index while one is kept.
    using QELTreeObjV::insert;
    void insert(QELTreeObj* obj);
    bool remove(const QELTreeObj* obj);
    QELTreeObj* findValue(const ObjID& id) const;

    // While it lives the list keeps an index of its members by id, so that
    // a list of thousands filled one member at a time (each new member
    // looked for first) is not scanned once per member. Members then come
    // and go through insert and remove only.
    class Indexed {
    public:
        explicit Indexed(QELChildObjV& list);
        ~Indexed();
        Indexed(const Indexed&) = delete;
        Indexed& operator=(const Indexed&) = delete;

    private:
        QELChildObjV& m_list;
        bool m_mine;  // false inside another Indexed of the same list
    };

private:
    QELTreeObj* m_owner;
    // The first member of each id, while an Indexed lives.
    std::unique_ptr<std::unordered_map<ObjID, QELTreeObj*>> m_index;
};
