#pragma once
// The C headers of the meta tables' flag bits: one file "<Name>Flags.H" per
// meta table in the current directory, with one bit per column whose name
// begins with "flag_", numbered in column order.
#include "QELString.h"

class QELDBContext;

class SchemaFlagHeaders {
public:
    explicit SchemaFlagHeaders(QELDBContext& connection) : m_db(connection) {}

    // All seventeen; a file that cannot be opened is reported and skipped.
    // False when a header could not be written whole (reported by its name).
    bool Write();
    // One header's text, for the table's SQL and C names and a time stamp.
    QELString Header(const char* table, const char* name, const QELString& time);

private:
    QELDBContext& m_db;
};
