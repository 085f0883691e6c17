#pragma once
// The attribute fields of one container, keyed by attribute id, in id
// order. The dictionary holds one reference on each field (QELObject
// counting): insert takes over the caller's reference, remove hands it
// back, and destruction releases every field. The fields are kept in one
// array of pointers sorted by their ids: an object holds a score of them,
// and a node per field, or a copy of its id beside it, would cost more
// than the field's value. A field's id is its key while it is held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "QELVField.h"

class QELVFieldDictionary {
public:
    using Map = std::vector<QELVField*>;

    // Walks the fields in id order as (id, field) pairs.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<uint32_t, QELVField*>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        explicit const_iterator(Map::const_iterator it) : m_it(it) {}
        value_type operator*() const { return {(*m_it)->id(), *m_it}; }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_it;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_it == b.m_it; }

    private:
        Map::const_iterator m_it;
    };

    QELVFieldDictionary() = default;
    ~QELVFieldDictionary() { clearAndDestroy(); }
    QELVFieldDictionary(const QELVFieldDictionary&) = delete;
    QELVFieldDictionary& operator=(const QELVFieldDictionary&) = delete;

    // False (the field stays the caller's) when the id is taken or f is null.
    bool insert(QELVField* f);
    QELVField* find(uint32_t id) const
    {
        auto it = lowerBound(id);
        return it == m_fields.end() || (*it)->id() != id ? nullptr : *it;
    }
    // Takes the field out and hands its reference to the caller; null when absent.
    QELVField* remove(uint32_t id);
    size_t entries() const { return m_fields.size(); }
    bool empty() const { return m_fields.empty(); }
    void clearAndDestroy();
    // Makes room for n more fields at once (a record's fields arrive
    // together): the array then holds no slack.
    void reserveMore(size_t n) { m_fields.reserve(m_fields.size() + n); }

    const_iterator begin() const { return const_iterator(m_fields.begin()); }
    const_iterator end() const { return const_iterator(m_fields.end()); }

private:
    Map::const_iterator lowerBound(uint32_t id) const
    {
        return std::lower_bound(m_fields.begin(), m_fields.end(), id,
                                [](const QELVField* f, uint32_t key) { return f->id() < key; });
    }

    Map m_fields;
};
