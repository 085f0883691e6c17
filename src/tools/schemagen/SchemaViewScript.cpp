/*
 * Writes the Transact-SQL that drops, recreates and grants a class's view. Write picks a table
 * alias, gathers the from-list and condition as strings, and lets CustomExtension append what the
 * target database answers before either goes to the stream. WriteColumns supplies the attribute
 * columns for the class view and for the second view that some classes get. The script itself only
 * goes to the stream; the one statement run here is the query in CustomExtension.
 */
#include "SchemaViewScript.h"

#include <ostream>

#include "QELDBContext.h"
#include "QELDBValue.h"

namespace {
struct LastRow {
    QELString texts[3];
};

// Each call overwrites all three texts, so the last row of the answer remains; columns the row
// lacks become empty.
int keepLastRow(void* context, QELDBRow& row)
{
    auto* last = static_cast<LastRow*>(context);
    for (size_t i = 0; i < 3; ++i) last->texts[i] = i < row.entries() ? QELDBValue::text(row[i]) : QELString();
    return 1;
}
}  // namespace

void SchemaViewScript::CustomExtension(const ObjClassRow& cls, QELString& from, QELString& where)
{
    // Without a connection both texts stay as Write built them.
    QELDBContext* db = m_gen.mainConnection();
    if (!db) return;
    LastRow last;
    QELString query = "qelsp_custom_view_ddl '" + SchemaGen::Quote(cls.cid) + "'";
    db->processQuery(&keepLastRow, query.c_str(), &last);
    // The second answer column extends the from-list and the third the condition. The from text is
    // appended without a separator, so it must bring its own comma or join.
    if (!last.texts[1].empty()) from += last.texts[1];
    if (!last.texts[2].empty()) where += "  " + last.texts[2] + "\n";
}

void SchemaViewScript::Write(std::ostream& os, const ObjClassRow& cls)
{
    if (cls.flags & SchemaGen::ClassNoTables) return;
    const bool inClassTable = cls.flags & SchemaGen::ClassAttrsInClassTable;
    // The alias "a" is free for the class table only when no attribute table is joined; otherwise
    // the class table is "o".
    const char* x = inClassTable ? "a" : "o";
    const QELString v = SchemaGen::ViewName(cls), c = SchemaGen::ClassTable(cls), a = SchemaGen::AttrTable(cls);

    os << "print 'Creating view " << v << "'\ngo\n\nif exists (select * from sysobjects where type='V' and name='" << v
       << "')\n  drop view " << v << "\ngo\n\n"
       << SchemaGen::kSourceControlBlock << "create view " << v << " as\n";
    os << "  select " << x << ".id, " << x << ".name, " << x << ".revision, " << x << ".nchild, " << x
       << ".description, " << x << ".ctime, " << x << ".mtime, " << x << ".userid, " << x << ".deleted";
    WriteColumns(os, cls, true, true);
    os << "\nfrom\n";

    QELString from = "  " + c + " " + x;
    QELString where;
    if (m_gen.HasAttributes(cls) && !inClassTable) {
        from += ",\n  " + a + " a";
        where = "  o.id = a.id\n";
    }
    CustomExtension(cls, from, where);
    os << from << "\n";
    // Added text lands right after the join condition, so for a joined view it must begin with its
    // own "and".
    if (!where.empty()) os << "where\n" << where;
    os << "go\nif exists (select * from sysobjects where name = '" << v
       << "' and type = 'V')\nbegin\n  exec(\"\n  grant select on " << v
       << " to public\n  \")\n  exec(\"\n  grant update on " << v << " to public\n  \")\nend\ngo\n\n";

    if (inClassTable && m_gen.HasAttributes(cls)) {
        os << "print 'Creating view " << a << "'\ngo\n\nif exists (select * from sysobjects where name = '" << a
           << "' and type = 'V')\n  drop view " << a << "\ngo\n\ncreate view " << a << " as\n  select\n    id";
        WriteColumns(os, cls, true, false);
        os << "\n  from " << c << " " << x << "\ngo\ngrant select on " << a << " to public\ngrant update on " << a
           << " to public\ngo\n\n";
    }
}

void SchemaViewScript::WriteColumns(std::ostream& os, const ObjClassRow& cls, bool lengths, bool computed)
{
    if (!m_gen.HasAttributes(cls)) return;
    for (const ObjAttrRow* attr : m_gen.Attributes(cls.cid)) {
        const QELString& name = attr->name;
        if (attr->flags & SchemaGen::AttrNotInViews) continue;
        if (attr->flags & SchemaGen::AttrComputed) {
            if (!computed) continue;
            os << ",\n    _" << name << "=" << SchemaGen::Substitute(cls, attr->expression, 'V');
        } else if (attr->length == -1 && lengths) {
            // A value of length -1 is cut to 255 while its full length stays readable: Note gives
            // LNote=datalength(_Note) and _Note=convert(varchar(255),_Note).
            const char* word = (attr->flags & SchemaGen::AttrBytes) ? "varbinary" : "varchar";
            os << ",\n    L" << name << "=datalength(_" << name << "),\n    _" << name << "=convert(" << word << "(255),_"
               << name << ")";
        } else {
            os << ",\n    _" << name;
        }
        // In such a class a plain Desc entry becomes "_Desc = description", read from the class
        // table's own column.
        if ((cls.flags & SchemaGen::ClassAttrsInClassTable) && name == "Desc") os << " = description";
    }
}
