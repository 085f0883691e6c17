#pragma once
// Builds a table in transmit form (tagQELDBTABLE) row by row: the result
// table of a server method or a meta table as the request server sends it.
#include <initializer_list>
#include <vector>

#include "QELVariant.h"
#include "QELXmitRecords.h"

class QELDBTableBuilder {
public:
    struct Column {
        const char* name;
        int32_t type; // SQL type code (DB-Library)
        int32_t size = 0;
        int32_t id = 0;
    };

    explicit QELDBTableBuilder(int32_t tableClass = 0) : m_tableClass(tableClass) {}
    ~QELDBTableBuilder();
    QELDBTableBuilder(const QELDBTableBuilder&) = delete;
    QELDBTableBuilder& operator=(const QELDBTableBuilder&) = delete;

    QELDBTableBuilder& column(const char* name, int32_t type, int32_t size = 0, int32_t id = 0);
    QELDBTableBuilder& columns(std::initializer_list<Column> cols);
    // Appends a row. A value without a type and a null number become null
    // cells; a null date, time, text or system time a cell of its type with
    // a null arm.
    QELDBTableBuilder& row(std::initializer_list<QELVariant> values);
    QELDBTableBuilder& row(const std::vector<QELVariant>& values);
    // Reserve room for n rows.
    void reserve(size_t n) { m_rows.reserve(n); }
    size_t rows() const { return m_rows.size(); }

    // Hands out the table (release it with QELXmit::release); the builder
    // is empty afterwards.
    tagQELDBTABLE* take();

private:
    template <class It> void addRow(It first, It last);

    int32_t m_tableClass;
    std::vector<tagQELCOLUMNDESC> m_cols;
    std::vector<tagQELDBROW*> m_rows;
};
