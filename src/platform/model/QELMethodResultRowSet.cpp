/*
 * Orders the rows of a table result by permuting row numbers in m_index; the table itself is not
 * changed. Keys name columns and are ranked by their place in m_keys. Changing the keys does not
 * reorder anything: the new order appears at the next sort(), which setMethodResult() also runs
 * when keys exist. sort() reads the key columns once, compares compact codes where it can and
 * falls back to full cell comparison. indexOf() answers from an inverse table that is rebuilt on
 * demand after the order changes.
 */
#include "QELMethodResultRowSet.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

namespace {

// ---- reading cells -------------------------------------------------------

bool isIntType(int t)
{
    return (t >= QELV_BYTE && t <= QELV_ULONG) || t == QELV_QELDate || t == QELV_QELTime;
}
bool isTextType(int t) { return t == QELV_QELString || t == QELV_QELLinkAttribute || t == QELV_QELLinkVAttribute; }

// A cell without a value: no record, no type, or a null arm.
bool cellIsNull(const tagQELVARIANT* v)
{
    // This test must come before cellInt, cellDouble or cellText, which follow the cell's pointers
    // without checking them.
    if (!v || v->type == QELV_NONE)
        return true;
    switch (v->type) {
    case QELV_QELDate:
    case QELV_QELTime: return v->u.date == nullptr;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    // A zero count makes a text null, while a positive count whose first byte is zero is an empty
    // but non-null text.
    case QELV_QELLinkVAttribute: return !v->u.string || !v->u.string->text || v->u.string->count == 0;
    case QELV_QELSystemTime: return v->u.systemTime == nullptr;
    default: return v->type > QELV_LAST;
    }
}

int64_t cellInt(const tagQELVARIANT* v)
{
    switch (v->type) {
    case QELV_BYTE: return v->u.byteVal;
    case QELV_SHORT: return v->u.shortVal;
    case QELV_USHORT: return v->u.ushortVal;
    case QELV_LONG: return v->u.longVal;
    case QELV_ULONG: return v->u.ulongVal;
    case QELV_QELDate:
    case QELV_QELTime: return *v->u.date;
    default: return 0;
    }
}

double cellDouble(const tagQELVARIANT* v)
{
    if (v->type == QELV_FLOAT)
        return v->u.floatVal;
    if (v->type == QELV_DOUBLE)
        return v->u.doubleVal;
    return static_cast<double>(cellInt(v));
}

std::string_view cellText(const tagQELVARIANT* v)
{
    const tagQELSTRING* s = v->u.string;
    // The length ends at the first zero byte or at count, whichever comes first, so the text need
    // not be terminated.
    return std::string_view(s->text, ::strnlen(s->text, s->count));
}

int compareText(std::string_view a, std::string_view b)
{
    // Bytes compare as unsigned values and a text that is a prefix of the other comes first: "ab"
    // before "abc". textPrefix must order the same way, or the codes in sort() would contradict
    // this function.
    size_t n = std::min(a.size(), b.size());
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int compareCells(const tagQELVARIANT* a, const tagQELVARIANT* b)
{
    // Null cells equal each other and come before any value; KeyColumn::compare flips this for
    // descending keys, which puts nulls last.
    bool na = cellIsNull(a), nb = cellIsNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    int ta = a->type, tb = b->type;
    // Two whole numbers compare as 64-bit integers whatever their widths, and go through double
    // only when one side is a float or double.
    if (isIntType(ta) && isIntType(tb)) {
        int64_t x = cellInt(a), y = cellInt(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    bool numA = isIntType(ta) || ta == QELV_FLOAT || ta == QELV_DOUBLE;
    bool numB = isIntType(tb) || tb == QELV_FLOAT || tb == QELV_DOUBLE;
    if (numA && numB) {
        double x = cellDouble(a), y = cellDouble(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (isTextType(ta) && isTextType(tb))
        return compareText(cellText(a), cellText(b));
    if (ta == QELV_QELSystemTime && tb == QELV_QELSystemTime)
        return QELXmit::compare(*a->u.systemTime, *b->u.systemTime);
    // Cells of unlike kinds, such as a text and a number, order by type number; two cells of one
    // type with no comparison above count as equal.
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

} // namespace

// ---- key columns ---------------------------------------------------------

// One key's column, read once per sort.
struct QELMethodResultRowSet::KeyColumn {
    enum Kind { Int, Text, Generic, Custom };
    const SortKey* key;
    Kind kind;
    int dir;
    std::vector<const tagQELVARIANT*> cells; // by result row
    std::vector<uint64_t> code;              // order-preserving code by result row (Int, Text)

    int compare(uint32_t a, uint32_t b) const
    {
        const tagQELVARIANT* x = cells[a];
        const tagQELVARIANT* y = cells[b];
        int c;
        // A custom function receives the raw cells, null pointers included, plus its key, through
        // which it can reach key->data.
        if (kind == Custom)
            c = key->compare(const_cast<tagQELVARIANT*>(x), const_cast<tagQELVARIANT*>(y), key);
        else
            c = compareCells(x, y);
        return dir < 0 ? -c : c;
    }
};

QELMethodResultRowSet::QELMethodResultRowSet(const QELMethodParam* table) { setMethodResult(table); }

void QELMethodResultRowSet::setMethodResult(const QELMethodParam* table)
{
    // Copies only the view, so the parameter behind it must outlive its use here.
    m_table = table ? *table : QELMethodParam();
    m_index.resize(m_table.entries());
    std::iota(m_index.begin(), m_index.end(), 0u);
    m_positionsValid = false;
    // Keys survive a change of table and are applied to the new rows at once.
    if (!m_keys.empty())
        sort();
}

QELMethodResultRowSet::SortKey* QELMethodResultRowSet::insertSortKey(unsigned long resultSetCol, unsigned position,
                                                                     Direction direction, CompareFunction compare,
                                                                     void* data)
{
    // A column has at most one key. Inserting it again updates the key in place, and the position
    // argument is then ignored.
    if (SortKey* k = findSortKey(resultSetCol)) {
        k->direction = direction;
        k->compare = compare;
        k->data = data;
        return k;
    }
    auto key = std::make_unique<SortKey>();
    key->resultSetCol = resultSetCol;
    key->direction = direction;
    key->compare = compare;
    key->data = data;
    SortKey* raw = key.get();
    // A position past the end appends: position 9 with two keys present becomes 2.
    size_t at = position < m_keys.size() ? position : m_keys.size();
    m_keys.insert(m_keys.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
    // Later keys have shifted, so every stored position is renumbered. The SortKey objects
    // themselves do not move, so pointers handed out earlier stay valid.
    for (size_t i = 0; i < m_keys.size(); ++i)
        m_keys[i]->position = static_cast<unsigned>(i);
    return raw;
}

void QELMethodResultRowSet::clearSortKeys() { m_keys.clear(); }

const QELMethodResultRowSet::SortKey* QELMethodResultRowSet::sortKey(unsigned position) const
{
    return position < m_keys.size() ? m_keys[position].get() : nullptr;
}

QELMethodResultRowSet::SortKey* QELMethodResultRowSet::findSortKey(unsigned long resultSetCol) const
{
    for (const auto& k : m_keys)
        if (k->resultSetCol == resultSetCol)
            return k.get();
    return nullptr;
}

int QELMethodResultRowSet::indexOf(unsigned row) const
{
    if (row >= m_index.size())
        return -1;
    // Inverts m_index: an order of {2, 0, 1} gives positions {1, 2, 0}, so result row 2 is shown
    // at 0. Code that changes m_index must clear m_positionsValid, or stale positions are
    // returned.
    if (!m_positionsValid) {
        m_positions.assign(m_index.size(), -1);
        for (size_t p = 0; p < m_index.size(); ++p)
            m_positions[m_index[p]] = static_cast<int32_t>(p);
        m_positionsValid = true;
    }
    return m_positions[row];
}

int QELMethodResultRowSet::primitive_compare(void* const a, void* const b, const SortKey*)
{
    return compareCells(static_cast<const tagQELVARIANT*>(a), static_cast<const tagQELVARIANT*>(b));
}

bool QELMethodResultRowSet::comparesAsStandard(const SortKey& key) const
{
    // Passing primitive_compare explicitly counts as standard, so such a key can still use the
    // coded path in sort().
    return !key.compare || key.compare == &primitive_compare;
}

int QELMethodResultRowSet::compareRows(const std::vector<KeyColumn>& cols, size_t from, uint32_t a, uint32_t b) const
{
    // The first key that differs decides; from lets sort() skip keys already settled by codes.
    for (size_t k = from; k < cols.size(); ++k)
        if (int c = cols[k].compare(a, b))
            return c;
    return 0;
}

namespace {

// Big-endian first eight bytes: orders like the text on its first eight
// bytes (texts hold no zero byte, so a shorter text pads below any longer).
uint64_t textPrefix(std::string_view s)
{
    unsigned char b[8] = {0};
    std::memcpy(b, s.data(), std::min<size_t>(8, s.size()));
    uint64_t v;
    std::memcpy(&v, b, 8);
    // The swap puts the first byte in the highest place on a little-endian machine: "ab" becomes
    // 0x6162000000000000, below "abc" at 0x6162630000000000.
    return __builtin_bswap64(v);
}

struct Entry {
    uint64_t k0;
    uint64_t k1;
    uint32_t row;
};

} // namespace

void QELMethodResultRowSet::sort()
{
    const uint32_t n = m_table.entries();
    m_index.resize(n);
    // Each sort starts from result order, so without keys the rows return to that order.
    std::iota(m_index.begin(), m_index.end(), 0u);
    m_positionsValid = false;
    if (m_keys.empty() || n < 2)
        return;

    // Read every key's column once.
    std::vector<KeyColumn> cols;
    cols.reserve(m_keys.size());
    for (const auto& key : m_keys) {
        KeyColumn kc{key.get(), KeyColumn::Generic, key->direction < 0 ? -1 : 1, {}, {}};
        kc.cells.resize(n);
        const uint32_t col = static_cast<uint32_t>(key->resultSetCol);
        // Null cells do not affect the kind. One float among integers makes the column Generic,
        // and a column of nulls alone stays Int.
        bool ints = true, texts = true;
        for (uint32_t r = 0; r < n; ++r) {
            const tagQELVARIANT* v = m_table(r, col);
            kc.cells[r] = v;
            if (cellIsNull(v))
                continue;
            ints = ints && isIntType(v->type);
            texts = texts && isTextType(v->type);
        }
        if (!comparesAsStandard(*key))
            kc.kind = KeyColumn::Custom;
        else if (ints)
            kc.kind = KeyColumn::Int;
        else if (texts)
            kc.kind = KeyColumn::Text;
        cols.push_back(std::move(kc));
    }

    // The first two keys, when standard, become order-preserving 64-bit
    // codes (descending: complemented) so that most comparisons touch only
    // the entries being sorted. Whole numbers code exactly; texts code their
    // first eight bytes and equal codes fall back to the full comparison.
    size_t coded = 0;
    // Stops at the first Generic or Custom key, because a later key's code may only be consulted
    // after all earlier keys tie.
    while (coded < 2 && coded < cols.size() &&
           (cols[coded].kind == KeyColumn::Int || cols[coded].kind == KeyColumn::Text))
        ++coded;

    if (coded == 0) {
        std::sort(m_index.begin(), m_index.end(), [&](uint32_t a, uint32_t b) {
            int c = compareRows(cols, 0, a, b);
            return c ? c < 0 : a < b;
        });
        return;
    }

    auto codeOf = [&](const KeyColumn& kc, uint32_t r) -> uint64_t {
        const tagQELVARIANT* v = kc.cells[r];
        uint64_t c;
        if (cellIsNull(v))
            c = 0;
        else if (kc.kind == KeyColumn::Int)
            c = static_cast<uint64_t>(cellInt(v) + (int64_t(1) << 40));
        else
            c = textPrefix(cellText(v)); // "" codes 0 like null: the full comparison settles it
        // The complement reverses the order, so a descending null gets the largest code and sorts
        // last, as in KeyColumn::compare.
        return kc.dir < 0 ? ~c : c;
    };
    std::vector<Entry> entries(n);
    for (uint32_t r = 0; r < n; ++r) {
        entries[r].row = r;
        entries[r].k0 = codeOf(cols[0], r);
        entries[r].k1 = coded > 1 ? codeOf(cols[1], r) : 0;
    }
    // Equal Int codes mean equal cells, so only text keys need the second look.
    const bool exact0 = cols[0].kind == KeyColumn::Int;
    const bool exact1 = coded > 1 && cols[1].kind == KeyColumn::Int;
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.k0 != b.k0)
            return a.k0 < b.k0;
        // "document" and "documents" share their first eight bytes and so their code; the full
        // comparison separates them before the second key is consulted.
        if (!exact0)
            if (int c = cols[0].compare(a.row, b.row))
                return c < 0;
        if (coded > 1) {
            if (a.k1 != b.k1)
                return a.k1 < b.k1;
            if (!exact1)
                if (int c = cols[1].compare(a.row, b.row))
                    return c < 0;
        }
        // Continues with the keys that have no code, starting at the second or third.
        if (int c = compareRows(cols, coded, a.row, b.row))
            return c < 0;
        // std::sort is not stable; the row number keeps ties in result order, for descending keys
        // too.
        return a.row < b.row;
    });
    for (uint32_t p = 0; p < n; ++p)
        m_index[p] = entries[p].row;
}
