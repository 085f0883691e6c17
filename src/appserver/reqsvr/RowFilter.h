#pragma once
// Which rows a filter text keeps. Each row offers its values under the
// names of the filter's fields; the text, read by the strict filter parser
// and turned into our own SQL, is asked of each row with its values bound.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FilterText.h"
#include "SqliteDb.h"
#include "StoreTypes.h"

class RowFilter {
public:
    // Names as the clause writes them ("f._Open"), with their kinds; the
    // forms of one field (a LIKE pattern, "=n") filter the first.
    explicit RowFilter(std::vector<FilterField> fields, FilterText::Form form = FilterText::Form::Where)
        : m_fields(std::move(fields)), m_form(form)
    {
        for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i].sql = "v" + std::to_string(i);
    }

    // False (and why) for a clause the parser refuses. An empty clause keeps every row.
    bool parse(const std::string& clause, std::string& why)
    {
        if (clause.empty()) return true;
        std::vector<FilterField> filtered = m_fields;
        if (m_form != FilterText::Form::Where) filtered.resize(1);
        auto parsed = FilterText::parse(m_form, clause, filtered, why);
        if (!parsed) return false;
        m_filter = std::move(parsed);
        m_db = std::make_unique<SqliteDb>(":memory:", true);
        std::string sql = "SELECT 1 FROM (SELECT ";
        for (size_t i = 0; i < m_fields.size(); ++i)
            sql += (i ? ", ?" : "?") + std::to_string(i + 1) + " AS " + m_fields[i].sql;
        sql += ") WHERE " + m_filter->sql();
        m_statement = std::make_unique<SqliteStatement>(m_db->handle(), sql);
        return true;
    }

    // `values` in the order of the fields.
    bool keeps(const std::vector<StoreValue>& values)
    {
        if (!m_statement) return true;
        m_statement->reset();
        for (size_t i = 0; i < values.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            if (values[i].type == StoreValue::String) m_statement->bind(at, std::string_view(values[i].s));
            else if (values[i].isNone()) m_statement->bindNull(at);
            else m_statement->bind(at, values[i].i);
        }
        m_filter->bind(*m_statement, static_cast<int>(m_fields.size() + 1));
        return m_statement->step();
    }

private:
    std::vector<FilterField> m_fields;
    FilterText::Form m_form;
    std::optional<FilterText> m_filter;
    std::unique_ptr<SqliteDb> m_db;
    std::unique_ptr<SqliteStatement> m_statement;
};
