#pragma once
// The table script of one class: the class table with the standard columns
// of every object, the id counter, the attribute table, the statics table
// and the link tables, each in a begin-end block of its own that creates the
// table through dynamic SQL and sets its grants.
#include <iosfwd>

#include "SchemaGen.h"

class SchemaTableScript {
public:
    explicit SchemaTableScript(SchemaGen& gen) : m_gen(gen) {}

    void Write(std::ostream& os, const ObjClassRow& cls);
    void WriteClassTable(std::ostream& os, const ObjClassRow& cls);
    // The definition of one attribute ('A') or static ('S') column. Raises
    // QELException for a type that the attribute-type table does not hold.
    void WriteColumn(std::ostream& os, const ObjClassRow& cls, const ObjAttrRow& attr, char kind);

private:
    void WriteIdTable(std::ostream& os, const ObjClassRow& cls);
    void WriteAttrTable(std::ostream& os, const ObjClassRow& cls);
    void WriteStaticsTable(std::ostream& os, const ObjClassRow& cls);
    // inClassTable: the rule of a class table (flag 0x4000), which leaves
    // out "Desc".
    void WriteAttrColumns(std::ostream& os, const ObjClassRow& cls, bool inClassTable);
    // Null keys are taken from the row.
    void WriteLinkTable(std::ostream& os, const QELString* linkType, const QELString* src, const QELString* dst,
                        const ObjLinkRow& row);

    SchemaGen& m_gen;
};
