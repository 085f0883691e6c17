#include "QELCallbackObj.h"

#include <algorithm>

int QELCallbackObj::add(const QELString& name, const Entry& e)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto& list = m_lists[name];
    if (std::find(list.begin(), list.end(), e) != list.end())
        return 0;
    list.push_back(e);
    return 1;
}

int QELCallbackObj::remove(const QELString& name, const Entry& e)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_lists.find(name);
    if (it == m_lists.end())
        return 0;
    auto pos = std::find(it->second.begin(), it->second.end(), e);
    if (pos == it->second.end())
        return 0;
    it->second.erase(pos);
    if (it->second.empty())
        m_lists.erase(it);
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
    auto it = m_lists.find(name);
    if (it == m_lists.end())
        return 0;
    int n = int(it->second.size());
    m_lists.erase(it);
    return n;
}

int QELCallbackObj::callCallbacks(const QELString& name, void* data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_enabled)
        return 0;
    auto it = m_lists.find(name);
    if (it == m_lists.end())
        return 0;
    const std::vector<Entry> snapshot = it->second;
    int called = 0;
    for (const Entry& e : snapshot) {
        // Skip what a callback before this one removed.
        auto now = m_lists.find(name);
        if (now == m_lists.end())
            break;
        if (std::find(now->second.begin(), now->second.end(), e) == now->second.end())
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
