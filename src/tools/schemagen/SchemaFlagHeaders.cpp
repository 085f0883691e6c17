/*
 * Writes a C++ header of flag bit constants for each table in kTables. Write() opens the file, and
 * Header() reads the table's flag columns from the database catalogue through collect() and
 * returns the header text. A file that cannot be opened or written is reported and the loop goes
 * on, so a false result can still leave other headers written.
 */
#include "SchemaFlagHeaders.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "QELDBContext.h"
#include "QELDBValue.h"
#include "QELTime.h"

namespace {
struct MetaTable {
    const char* table;
    const char* name;
};
// The first string selects the table's columns and prefixes the constants; the second names the
// output file and the macros.
const MetaTable kTables[] = {
    {"attr_type", "AttrType"},
    {"link_type", "LinkType"},
    {"obj_class", "ObjClass"},
    {"obj_link", "ObjLink"},
    {"obj_attr", "ObjAttr"},
    {"obj_static", "ObjStatic"},
    {"method", "Method"},
    {"method_param", "MethodParam"},
    {"method_param_type", "MethodParamType"},
    {"obj_method", "ObjMethod"},
    {"enumeration", "Enumeration"},
    {"enum_value", "EnumValue"},
    {"method_param_range", "MethodParamRange"},
    {"obj_attr_range", "ObjAttrRange"},
    {"obj_static_range", "ObjStaticRange"},
    {"isa", "IsA"},
    {"isa_chain", "IsAChain"},
};

int collect(void* context, QELDBRow& row)
{
    if (row.entries() > 0) static_cast<std::vector<QELString>*>(context)->push_back(QELDBValue::text(row[0]));
    return 1;
}
}  // namespace

QELString SchemaFlagHeaders::Header(const char* t, const char* n, const QELString& time)
{
    std::vector<QELString> columns;
    // The brackets make the underscore literal, since a bare _ in LIKE matches any character.
    // Column order fixes the bit values, so the sorting by colid matters.
    QELString query = QELString("select c.name from syscolumns c, sysobjects o\nwhere o.name='") + t +
                      "' and c.id=o.id and c.name like 'flag[_]%' order by colid\n";
    m_db.processQuery(&collect, query.c_str(), &columns);

    // Every flag column gets its line: the lists have no length limit.
    QELString bare, prefixed;
    // The first column gets 0x00000001, the second 0x00000002 and the third 0x00000004.
    uint32_t bit = 1;
    for (const auto& f : columns) {
        char value[16];
        std::snprintf(value, sizeof value, "%08x", bit);
        bare += "  " + f + " = 0x" + value + ",\n";
        prefixed += QELString("  ") + t + "_" + f + " = 0x" + value + ",\n";
        bit <<= 1;
    }
    QELString h;
    h << "#ifndef _" << n << "Flags_H\n#define _" << n << "Flags_H\n\n// Flag bit definitions for " << t
      << "\n// Created by schemagen at " << time << "\n\n";
    // With the table header's macro defined the names are plain; otherwise they carry the table
    // name, because two plain flag_none constants in one scope would clash.
    h << "#ifdef _" << n << "Table_H\n\nenum Flags {\n  flag_none = 0x00000000,\n" << bare << "};\n\n#else\n\nenum " << t
      << "_flags {\n  " << t << "_flag_none = 0x00000000,\n" << prefixed << "};\n\n#endif\n\n#endif // !_" << n
      << "Flags_H\n";
    return h;
}

bool SchemaFlagHeaders::Write()
{
    bool written = true;
    for (const auto& entry : kTables) {
        QELString file = QELString(entry.name) + "Flags.H";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::cerr << "Could not open file " << file << " for output\n";
            written = false;
            continue;
        }
        out << Header(entry.table, entry.name, QELTime().asFormattedString("%Y/%m/%d %H:%M:%S"));
        // Closing flushes the buffered text, so the check below also catches a late write error.
        out.close();
        if (!out) {
            std::cerr << "Could not write file " << file << "\n";
            written = false;
        }
    }
    return written;
}
