/*
 * Keeps child nodes by index and sums up their modified state in one count. Using an index for the
 * first time creates the child and listens to its reports; those reports move the count, and only
 * its steps from or to zero are passed upward. Reset, Apply, Validate and the dirty calls go to
 * the children under the shared tree lock.
 */
#include "QELCtrlObjectV.h"

#include "BoxesAfterLocks.h"
#include "ModelLockScope.h"

QELCtrlObjectV::~QELCtrlObjectV() { ClearAndDestroy(); }

QELCtrlObject& QELCtrlObjectV::operator[](unsigned index)
{
    return const_cast<QELCtrlObject&>(static_cast<const QELCtrlObjectV&>(*this)[index]);
}

const QELCtrlObject& QELCtrlObjectV::operator[](unsigned index) const
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    auto it = m_children.find(index);
    if (it != m_children.end()) return *it->second;
    std::unique_ptr<QELCtrlObject> child(OnNewCtrlObject());
    // Lookup creates children even on a const node, so merely reading an unused index adds an
    // entry.
    auto* self = const_cast<QELCtrlObjectV*>(this);
    child->addCallback(updateCallback, self, &QELCtrlObjectV::dirtyFlagUpdateCallback, 0);
    return *m_children.emplace(index, std::move(child)).first->second;
}

int QELCtrlObjectV::IsDirty() const
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    return m_dirtyCount != 0;
}

template <class F> int QELCtrlObjectV::forEach(F&& f)
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    int all = 1;
    for (auto& [index, child] : m_children)
        if (!f(*child)) all = 0;  // every child is visited
    // The result is 1 only if no child returned 0; a node without children gives 1.
    return all;
}

int QELCtrlObjectV::Reset() { return forEach([](QELCtrlObject& c) { return c.Reset(); }); }
int QELCtrlObjectV::Validate() { return forEach([](QELCtrlObject& c) { return c.Validate(); }); }
int QELCtrlObjectV::SetDirty() { return forEach([](QELCtrlObject& c) { return c.SetDirty(); }); }
int QELCtrlObjectV::ResetDirty() { return forEach([](QELCtrlObject& c) { return c.ResetDirty(); }); }

int QELCtrlObjectV::Apply()
{
    const BoxesAfterLocks boxes;  // the children's boxes show once the locks below are let go
    ModelLockScope model;  // before the tree lock: the order of notification threads
    if (!IsDirty()) return 1;
    return forEach([](QELCtrlObject& c) { return c.Apply(); });
}

int QELCtrlObjectV::ClearAndDestroy()
{
    std::map<unsigned, std::unique_ptr<QELCtrlObject>> children;
    {
        std::lock_guard<std::recursive_mutex> lock(treeLock());
        // Swapping empties the node under the lock, while the children themselves are destroyed
        // after it is released.
        children.swap(m_children);
        m_dirtyCount = 0;
    }
    children.clear();  // cells drop their field subscriptions outside the tree lock
    return 1;
}

unsigned QELCtrlObjectV::entries() const
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    return static_cast<unsigned>(m_children.size());
}

void QELCtrlObjectV::dirtyFlagUpdateCallback(unsigned long, void* data, QELCallbackObj*)
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    const bool was = m_dirtyCount != 0;
    // Relies on children reporting changes only. Two children turning modified take the count 0,
    // 1, 2 and send one report of 1; both turning clean take it 2, 1, 0 and send one report of 0.
    m_dirtyCount += data ? 1 : -1;
    const bool now = m_dirtyCount != 0;
    if (was != now) report(now ? 1 : 0);
}
