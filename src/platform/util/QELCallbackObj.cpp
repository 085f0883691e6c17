#include "QELCallbackObj.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace {
// The callback names of the process, each kept once: a registration holds
// a pointer to its name (the set's nodes do not move).
const std::string* SharedName(const QELString& name)
{
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    return &*names.insert(name).first;
}
} // namespace

namespace {
template <class E> E plainEntry(QELCallbackFunc fn, unsigned long word)
{
    E e;
    e.obj = nullptr;
    e.fn = fn;
    e.word = word;
    return e;
}

template <class E> E memberEntry(QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word)
{
    E e;
    e.obj = obj;
    e.member = fn;
    e.word = word;
    return e;
}
} // namespace

QELCallbackObj::~QELCallbackObj() { freeList(); }

void QELCallbackObj::freeList()
{
    delete[] m_list;
    m_list = nullptr;
    m_count = 0;
    m_capacityLog = 0;
}

QELCallbackObj::Named* QELCallbackObj::find(const QELString& name, const Entry& e)
{
    return std::find_if(begin(), end(), [&](const Named& n) { return n.entry == e && *n.name == name; });
}

void QELCallbackObj::erase(Named* at)
{
    std::copy(at + 1, end(), at);
    if (--m_count == 0)
        freeList();
}

int QELCallbackObj::add(const QELString& name, const Entry& e)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    if (find(name, e) != end())
        return 0;
    // The array doubles when full; a list starts with room for one.
    if (!m_list || m_count == (uint32_t{1} << m_capacityLog)) {
        const uint8_t log = m_list ? uint8_t(m_capacityLog + 1) : 0;
        auto* grown = new Named[size_t{1} << log];
        std::copy(begin(), end(), grown);
        delete[] m_list;
        m_list = grown;
        m_capacityLog = log;
    }
    m_list[m_count++] = Named{SharedName(name), e};
    return 1;
}

int QELCallbackObj::remove(const QELString& name, const Entry& e)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    Named* pos = find(name, e);
    if (pos == end())
        return 0;
    erase(pos);
    return 1;
}

int QELCallbackObj::addCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    if (!fn)
        return 0;
    return add(name, plainEntry<Entry>(fn, word));
}

int QELCallbackObj::addCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                                unsigned long word)
{
    if (!obj || !fn)
        return 0;
    return add(name, memberEntry<Entry>(obj, fn, word));
}

int QELCallbackObj::removeCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    if (!fn)
        return 0;
    return remove(name, plainEntry<Entry>(fn, word));
}

int QELCallbackObj::removeCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                                   unsigned long word)
{
    if (!obj || !fn)
        return 0;
    return remove(name, memberEntry<Entry>(obj, fn, word));
}

int QELCallbackObj::removeAllCallbacks(const QELString& name)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    Named* kept = std::remove_if(begin(), end(), [&](const Named& e) { return *e.name == name; });
    const auto n = static_cast<uint32_t>(end() - kept);
    m_count -= n;
    if (m_count == 0)
        freeList();
    return int(n);
}

int QELCallbackObj::callCallbacks(const QELString& name, void* data)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    if (!m_enabled)
        return 0;
    std::vector<Entry> snapshot;
    for (const Named* e = begin(); e != end(); ++e)
        if (*e->name == name)
            snapshot.push_back(e->entry);
    int called = 0;
    for (const Entry& e : snapshot) {
        // Skip what a callback before this one removed.
        if (find(name, e) == end())
            continue;
        if (e.obj)
            (e.obj->*e.member)(e.word, data, this);
        else
            e.fn(e.word, data, this);
        ++called;
        if (!m_enabled)
            break;
    }
    return called;
}

void QELCallbackObj::enableCallbacks()
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    m_enabled = true;
}

void QELCallbackObj::disableCallbacks()
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    m_enabled = false;
}

int QELCallbackObj::callbacksEnabled() const
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    return m_enabled ? 1 : 0;
}
