#pragma once
// The attribute fields of one container, keyed by attribute id, in id
// order. The dictionary holds one reference on each field (QELObject
// counting): insert takes over the caller's reference, remove hands it
// back, and destruction releases every field. The fields are kept in one
// array sorted by id: an object holds a score of them, and a node per field
// would cost more than the field's value.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "QELVField.h"

class QELVFieldDictionary {
public:
    using Map = std::vector<std::pair<uint32_t, QELVField*>>;

    QELVFieldDictionary() = default;
    ~QELVFieldDictionary() { clearAndDestroy(); }
    QELVFieldDictionary(const QELVFieldDictionary&) = delete;
    QELVFieldDictionary& operator=(const QELVFieldDictionary&) = delete;

    // False (the field stays the caller's) when the id is taken or f is null.
    bool insert(QELVField* f);
    QELVField* find(uint32_t id) const
    {
        auto it = lowerBound(id);
        return it == m_fields.end() || it->first != id ? nullptr : it->second;
    }
    // Takes the field out and hands its reference to the caller; null when absent.
    QELVField* remove(uint32_t id);
    size_t entries() const { return m_fields.size(); }
    bool empty() const { return m_fields.empty(); }
    void clearAndDestroy();

    Map::const_iterator begin() const { return m_fields.begin(); }
    Map::const_iterator end() const { return m_fields.end(); }

private:
    Map::const_iterator lowerBound(uint32_t id) const
    {
        return std::lower_bound(m_fields.begin(), m_fields.end(), id,
                                [](const Map::value_type& e, uint32_t key) { return e.first < key; });
    }

    Map m_fields;
};
