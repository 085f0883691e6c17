#pragma once
// The stored-procedure script of one class: the id allocator, the create
// procedure, the delete procedure, the view procedure and the joined-view
// procedure.
#include <iosfwd>
#include <vector>

#include "SchemaGen.h"

class SchemaProcScript {
public:
    explicit SchemaProcScript(SchemaGen& gen) : m_gen(gen) {}

    void Write(std::ostream& os, const ObjClassRow& cls);

    // The parameter type of an attribute ("varchar(32)", "text" ...). Raises
    // QELException for a type that the attribute-type table does not hold.
    QELString ParamType(const ObjAttrRow& attr) const;
    // The parameter default of an attribute; a date or time defaulting to
    // getdate() answers "NULL" and is added to the date parameters.
    QELString ParamDefault(const ObjAttrRow& attr, std::vector<QELString>& dateParams) const;

private:
    static void Header(std::ostream& os, const QELString& name, const QELString& comment);
    void WriteAllocator(std::ostream& os, const ObjClassRow& cls);
    void WriteCreate(std::ostream& os, const ObjClassRow& cls);
    void WriteAttributeInsert(std::ostream& os, const ObjClassRow& cls, const QELString& p,
                              const std::vector<const ObjAttrRow*>& insertable);
    void WriteMethodCalls(std::ostream& os, const ObjClassRow& cls, const QELString& p, int32_t flag,
                          const char* result);
    void WriteDelete(std::ostream& os, const ObjClassRow& cls);
    void WriteView(std::ostream& os, const ObjClassRow& cls);
    void WriteJoinedView(std::ostream& os, const ObjClassRow& cls);
    // An attribute of type 11 or 12 whose default holds "~": its value is
    // built from the new object's id.
    static bool IdPatterned(const ObjAttrRow& attr);

    SchemaGen& m_gen;
};
