#pragma once
// A sortable index over the rows of a method result: display position p
// shows result row (*this)[p]. Sorting permutes row numbers only; the result
// itself is never moved or copied.
//
// Sort keys are ordered (position 0 first). Each names a result column, a
// direction and a comparison function over two cell pointers; rows compare
// by the first key, ties by the next, and rows equal in every key keep
// their result order. A key whose function is null or primitive_compare
// (or that a derived set declares standard, see comparesAsStandard) uses
// the standard typed comparison, which sorts whole numbers and texts
// through precomputed keys (fast for millions of rows); any other function
// is called per comparison.
#include <cstdint>
#include <memory>
#include <vector>

#include "QELMethodParam.h"

class QELMethodResultRowSet {
public:
    enum Direction : int { Descending = -1, Ascending = 1 };

    struct SortKey;
    // Compares two cells of the key's column: the value pointers are the
    // cells' transmit records (const tagQELVARIANT*), null for a null cell.
    // Negative, 0 or positive, as for ascending order.
    using CompareFunction = int (*)(void* const a, void* const b, const SortKey* key);

    struct SortKey {
        unsigned position = 0;          // place among the keys, 0 for the first
        unsigned long resultSetCol = 0; // the result column sorted
        Direction direction = Ascending;
        CompareFunction compare = nullptr;
        void* data = nullptr;           // the caller's data, not owned

        unsigned pos() const { return position; }
        unsigned long col() const { return resultSetCol; }
    };

    static constexpr unsigned kAppend = 0xFFFFFFFFu;

    explicit QELMethodResultRowSet(const QELMethodParam* table = nullptr);
    virtual ~QELMethodResultRowSet() = default;
    QELMethodResultRowSet(const QELMethodResultRowSet&) = delete;
    QELMethodResultRowSet& operator=(const QELMethodResultRowSet&) = delete;

    // Indexes the rows of a new result (null: none) in result order and,
    // when there are keys, sorts them by the kept keys. The table must
    // outlive its use here.
    void setMethodResult(const QELMethodParam* table);
    const QELMethodParam& methodResult() const { return m_table; }

    // Adds a key for a result column at a position (kAppend, or any
    // position at or beyond the number of keys, appends). When the column
    // already has a key, that key takes the new direction, function and data
    // in place and keeps its position. Answers the key (stable until the
    // keys are cleared).
    SortKey* insertSortKey(unsigned long resultSetCol, unsigned position, Direction direction,
                           CompareFunction compare = nullptr, void* data = nullptr);
    void clearSortKeys();
    unsigned numSortKeys() const { return static_cast<unsigned>(m_keys.size()); }
    // The key at a position, or null.
    const SortKey* sortKey(unsigned position) const;
    // The key on a result column, or null.
    SortKey* findSortKey(unsigned long resultSetCol) const;

    // Sorts the index by the keys; without keys the index is result order.
    void sort();

    unsigned entries() const { return static_cast<unsigned>(m_index.size()); }
    // The result row at a display position (the position itself when out of
    // range, so that an unsorted view reads straight through).
    unsigned operator[](unsigned position) const
    {
        return position < m_index.size() ? m_index[position] : position;
    }
    // The display position of a result row, -1 when there is no such row.
    int indexOf(unsigned row) const;

    // The standard comparison of two cells: null cells first; whole
    // numbers, floating values, dates and times by value across their
    // types; texts (also link texts) byte by byte; system times field by
    // field; cells of unrelated types by type code.
    static int primitive_compare(void* const a, void* const b, const SortKey* key);

protected:
    // Whether the key's function gives exactly the standard comparison, so
    // that sort() may order the key's column without calling it: here for a
    // null function and primitive_compare. A derived set whose keys carry a
    // function of its own that (for some keys) only forwards to the
    // standard comparison answers true for those keys.
    virtual bool comparesAsStandard(const SortKey& key) const;

private:
    struct KeyColumn;
    int compareRows(const std::vector<KeyColumn>& cols, size_t from, uint32_t a, uint32_t b) const;

    QELMethodParam m_table;
    std::vector<std::unique_ptr<SortKey>> m_keys;
    std::vector<uint32_t> m_index;
    mutable std::vector<int32_t> m_positions; // inverse of m_index, made on demand
    mutable bool m_positionsValid = false;
};
