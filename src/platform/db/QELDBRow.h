#pragma once
// One row of a database query: its columns in order.
#include <vector>

#include "QELDBColumn.h"

class QELDBRow {
public:
    void insert(QELDBColumn column) { m_columns.push_back(std::move(column)); }
    size_t entries() const { return m_columns.size(); }
    const QELDBColumn& operator[](size_t i) const { return m_columns[i]; }
    // The column of that name (case ignored), or null.
    const QELDBColumn* find(const char* name) const;

private:
    std::vector<QELDBColumn> m_columns;
};
