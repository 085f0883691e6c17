#pragma once
// A set that counts how often each key was put in, and the texts that every
// one of several lists holds (the states or attributes that all picked
// object types have in common).
#include <cstddef>
#include <set>
#include <unordered_map>
#include <vector>

#include "QELString.h"

template <class Key>
class QELCountedSet {
public:
    // Counts the key: 1 for a new key, one more for a present one.
    size_t insert(const Key& key)
    {
        auto [it, added] = m_counts.emplace(key, 0);
        if (added) m_order.push_back(key);
        return ++it->second;
    }
    size_t count(const Key& key) const
    {
        auto it = m_counts.find(key);
        return it == m_counts.end() ? 0 : it->second;
    }
    size_t entries() const { return m_order.size(); }
    void clearAndDestroy()
    {
        m_counts.clear();
        m_order.clear();
    }
    // Calls fn(key, count) in the order the keys first came.
    template <class Fn>
    void forEach(Fn&& fn) const
    {
        for (const Key& k : m_order) fn(k, m_counts.at(k));
    }

private:
    std::unordered_map<Key, size_t> m_counts;
    std::vector<Key> m_order;
};

// The texts that each of the lists holds, in the order they first appear.
// A text listed twice in one list counts once for it; no lists, no texts.
inline std::vector<QELString> TextsInEvery(const std::vector<std::vector<QELString>>& lists)
{
    QELCountedSet<QELString> counted;
    for (const auto& list : lists) {
        std::set<QELString> once(list.begin(), list.end());
        for (const QELString& text : list)
            if (once.erase(text)) counted.insert(text);
    }
    std::vector<QELString> common;
    counted.forEach([&](const QELString& text, size_t n) {
        if (n == lists.size()) common.push_back(text);
    });
    return common;
}
