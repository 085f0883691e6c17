#pragma once
// The view script of one class: the class view joining the class table and
// the attribute table, widened by the target database's
// qelsp_custom_view_ddl when it answers, and for a class whose attributes
// live in the class table a view under the attribute table's name.
#include <iosfwd>

#include "SchemaGen.h"

class SchemaViewScript {
public:
    explicit SchemaViewScript(SchemaGen& gen) : m_gen(gen) {}

    void Write(std::ostream& os, const ObjClassRow& cls);

private:
    void WriteColumns(std::ostream& os, const ObjClassRow& cls, bool lengths, bool computed);
    // The from-list and where-condition texts the target database adds.
    void CustomExtension(const ObjClassRow& cls, QELString& from, QELString& where);

    SchemaGen& m_gen;
};
