/*
 * Collects columns and rows as transmit-form allocations and finally ties them into one table.
 * Until take() the builder owns the column names and the rows, and its destructor releases them.
 * take() moves the pointers into the table and empties both lists, so nothing has two owners.
 */
#include "QELDBTableBuilder.h"

QELDBTableBuilder::~QELDBTableBuilder()
{
    for (auto& c : m_cols)
        QELXmit::clear(c);
    for (auto* r : m_rows)
        QELXmit::release(r);
}

QELDBTableBuilder& QELDBTableBuilder::column(const char* name, int32_t type, int32_t size, int32_t id)
{
    m_cols.push_back(tagQELCOLUMNDESC{id, QELXmit::newText(name), type, size});
    return *this;
}

QELDBTableBuilder& QELDBTableBuilder::columns(std::initializer_list<Column> cols)
{
    for (const auto& c : cols)
        column(c.name, c.type, c.size, c.id);
    return *this;
}

template <class It> void QELDBTableBuilder::addRow(It first, It last)
{
    auto* r = QELXmit::alloc<tagQELDBROW>();
    // The row is listed before its cells are filled, so the destructor still releases it when
    // converting a value throws.
    m_rows.push_back(r);
    r->count = static_cast<uint32_t>(last - first);
    if (!r->count)
        return;
    // Skipped cells are left as allocated, so a null cell relies on this array starting out
    // zeroed.
    r->values = QELXmit::alloc<tagQELVARIANT*>(r->count);
    for (uint32_t i = 0; first != last; ++first, ++i) {
        // Numbers have no null arm: a null number is a null cell.
        if (first->type() == QELV_NONE || (first->isNull() && first->type() <= QELV_DOUBLE))
            continue;
        r->values[i] = QELXmit::alloc<tagQELVARIANT>();
        first->fromTargetToXmit(r->values[i]);
    }
}

QELDBTableBuilder& QELDBTableBuilder::row(std::initializer_list<QELVariant> values)
{
    addRow(values.begin(), values.end());
    return *this;
}

QELDBTableBuilder& QELDBTableBuilder::row(const std::vector<QELVariant>& values)
{
    addRow(values.begin(), values.end());
    return *this;
}

tagQELDBTABLE* QELDBTableBuilder::take()
{
    auto* t = QELXmit::alloc<tagQELDBTABLE>();
    t->tableClass = m_tableClass;
    t->columns = QELXmit::alloc<tagQELCOLUMNDESCV>();
    t->columns->count = static_cast<uint32_t>(m_cols.size());
    if (!m_cols.empty()) {
        t->columns->descs = QELXmit::alloc<tagQELCOLUMNDESC>(m_cols.size());
        for (size_t i = 0; i < m_cols.size(); ++i)
            t->columns->descs[i] = m_cols[i];
    }
    t->rowCount = static_cast<uint32_t>(m_rows.size());
    if (!m_rows.empty()) {
        t->rows = QELXmit::alloc<tagQELDBROW*>(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            t->rows[i] = m_rows[i];
    }
    // The table now holds the same name and row pointers, so the lists are only emptied, not
    // released. The table class stays for a next table.
    m_cols.clear();
    m_rows.clear();
    return t;
}
