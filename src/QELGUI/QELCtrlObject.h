#pragma once
// A node of the data-bound control tree (table, rows, cells). Each node
// reports a change of its modified state under QELCtrlObject::updateCallback
// with the new state (1 modified, 0 clean) as the data.
//
// Locks: the whole tree shares one recursive lock, its root's. Operations
// that reach the model (Bind, Apply) take the model lock first and the tree
// lock inside it; a field change on a model thread arrives with the model
// lock held and takes the tree lock inside it. So the two are always taken
// in the same order and Apply on the GUI thread never deadlocks with a
// notification thread. Field subscriptions are made and dropped outside
// the tree lock.
#include <cstdint>
#include <mutex>

#include "QELCallbackObj.h"

class QELAttributeContainer;

class QELCtrlObject : public QELCallbackObj {
public:
    static const char* const updateCallback;

    explicit QELCtrlObject(QELCtrlObject* parent = nullptr) : m_parent(parent) {}
    QELCtrlObject(const QELCtrlObject& other) : QELCallbackObj(), m_parent(other.m_parent) {}
    QELCtrlObject& operator=(const QELCtrlObject& other)
    {
        m_parent = other.m_parent;
        return *this;
    }
    ~QELCtrlObject() override = default;

    virtual int IsDirty() const = 0;
    virtual QELCtrlObject* parent() const { return m_parent; }
    // The object is normally a QELLOBObj; an attribute id of all bits set binds nothing.
    virtual int Bind(QELAttributeContainer* object, unsigned long attributeId) = 0;
    virtual int Reset() = 0;
    virtual int Apply() = 0;
    virtual int Validate() = 0;
    virtual int SetDirty() = 0;
    virtual int ResetDirty() = 0;

    // The tree's lock (the root's).
    std::recursive_mutex& treeLock() const { return m_parent ? m_parent->treeLock() : m_cs; }

protected:
    void report(int state) { callCallbacks(updateCallback, reinterpret_cast<void*>(static_cast<std::intptr_t>(state))); }

    QELCtrlObject* m_parent;

private:
    mutable std::recursive_mutex m_cs;
};
