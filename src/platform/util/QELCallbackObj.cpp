#include "QELCallbackObj.h"

#include <algorithm>
#include <unordered_set>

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

std::vector<QELCallbackObj::Named>::iterator QELCallbackObj::find(const QELString& name, const Entry& e)
{
    return std::find_if(m_lists.begin(), m_lists.end(),
                        [&](const Named& n) { return n.entry == e && *n.name == name; });
}

int QELCallbackObj::add(const QELString& name, const Entry& e)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (find(name, e) != m_lists.end())
        return 0;
    m_lists.push_back(Named{SharedName(name), e});
    return 1;
}

int QELCallbackObj::remove(const QELString& name, const Entry& e)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto pos = find(name, e);
    if (pos == m_lists.end())
        return 0;
    m_lists.erase(pos);
    if (m_lists.empty())
        m_lists.shrink_to_fit();
    return 1;
}

int QELCallbackObj::addCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    if (!fn)
        return 0;
    return add(name, Entry{fn, nullptr, nullptr, word});
}

int QELCallbackObj::addCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                                unsigned long word)
{
    if (!obj || !fn)
        return 0;
    return add(name, Entry{nullptr, obj, fn, word});
}

int QELCallbackObj::removeCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    return remove(name, Entry{fn, nullptr, nullptr, word});
}

int QELCallbackObj::removeCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                                   unsigned long word)
{
    return remove(name, Entry{nullptr, obj, fn, word});
}

int QELCallbackObj::removeAllCallbacks(const QELString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto n = std::erase_if(m_lists, [&](const Named& e) { return *e.name == name; });
    if (m_lists.empty())
        m_lists.shrink_to_fit();
    return int(n);
}

int QELCallbackObj::callCallbacks(const QELString& name, void* data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_enabled)
        return 0;
    std::vector<Entry> snapshot;
    for (const Named& e : m_lists)
        if (*e.name == name)
            snapshot.push_back(e.entry);
    int called = 0;
    for (const Entry& e : snapshot) {
        // Skip what a callback before this one removed.
        if (find(name, e) == m_lists.end())
            continue;
        if (e.fn)
            e.fn(e.word, data, this);
        else
            (e.obj->*e.member)(e.word, data, this);
        ++called;
        if (!m_enabled)
            break;
    }
    return called;
}

void QELCallbackObj::enableCallbacks()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_enabled = true;
}

void QELCallbackObj::disableCallbacks()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_enabled = false;
}

int QELCallbackObj::callbacksEnabled() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_enabled ? 1 : 0;
}
