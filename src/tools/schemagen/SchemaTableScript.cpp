/*
 * Writes the T-SQL text that creates the tables belonging to one class. Write drives the other
 * methods, and its order counts: the attribute table has a foreign key to the class table, so the
 * class table comes first. A table for which TableExists answers true is left out, and the others
 * open with the text from Guard. WriteColumn formats attribute and static columns wherever they
 * land, whether in the class table, the attribute table or the statics table. Text inside
 * exec('...') needs its own quotes doubled, hence literals such as ''SYSADM''.
 */
#include "SchemaTableScript.h"

#include <ostream>

#include "QELException.h"

void SchemaTableScript::Write(std::ostream& os, const ObjClassRow& cls)
{
    const QELString& cid = cls.cid;
    // ROOT gets no class table and no id table here, but its statics and link tables are still
    // written.
    if (cid != "ROOT") {
        WriteClassTable(os, cls);
        WriteIdTable(os, cls);
    }
    if (!(cls.flags & SchemaGen::ClassNoTables)) WriteAttrTable(os, cls);
    WriteStaticsTable(os, cls);

    os << "/*\n * Link tables where link_type=" << cid << "\n */\n\n";
    // Each pass fixes one key of the link to this class and takes the other two from the row. One
    // row can match in more than one pass, for instance when its source and destination class are
    // the same; WriteLinkTable asks NoteLinkTable before it writes.
    for (const auto& l : m_gen.derivedLinks())
        if (l.linkType == cid) WriteLinkTable(os, &cid, nullptr, nullptr, l);
    os << "/*\n * Link tables where src_cid=" << cid << "\n */\n\n";
    for (const auto& l : m_gen.derivedLinks())
        if (l.srcCid == cid) WriteLinkTable(os, nullptr, &cid, nullptr, l);
    os << "/*\n * Link tables where dst_cid=" << cid << "\n */\n\n";
    for (const auto& l : m_gen.derivedLinks())
        if (l.dstCid == cid) WriteLinkTable(os, nullptr, nullptr, &cid, l);

    // Applies only when this class is itself the link type of a link from STCR to PRMX. The call
    // comes last, after the tables above.
    if (m_gen.ObjLink(cid.c_str(), "STCR", "PRMX")) os << "exec qelsp_checkclassmatrices '" << cid << "', @fix=1\n";
}

void SchemaTableScript::WriteClassTable(std::ostream& os, const ObjClassRow& cls)
{
    if (cls.flags & SchemaGen::ClassNoTables) return;
    const QELString c = SchemaGen::ClassTable(cls);
    if (m_gen.TableExists(c)) return;
    const QELString& cid = cls.cid;
    auto pad30 = [](const char* x) { return SchemaGen::Pad(30, x); };
    auto pad16 = [](const char* x) { return SchemaGen::Pad(16, x); };
    os << m_gen.Guard(c);
    os << "begin\n  print 'Creating table " << c << "'\n  exec('\n  create table " << c << "\n  (\n    ";
    // The check ties every row to this class. For cid PRMX the text is CHECK (cid=''PRMX''), which
    // exec reads as cid='PRMX'.
    os << pad30("cid") << pad16("ClassID") << " CONSTRAINT " << cid << "_cid_CK CHECK (cid=''" << cid << "'')\n    ";
    // 46 blanks are the 30 and 16 of the two padded fields above, so the second constraint lines
    // up under the first.
    os << QELString(46, ' ') << " CONSTRAINT " << cid << "_cid_DF DEFAULT ''" << cid << "'',\n    ";
    os << pad30("id") << pad16("ObjID") << " CONSTRAINT " << cid << "_PK             PRIMARY KEY CLUSTERED,\n    ";
    os << pad30("name") << "ObjName,\n    ";
    os << pad30("revision") << pad16("int") << " CONSTRAINT " << cid << "_revision_DF    DEFAULT 0,\n    ";
    os << pad30("nchild") << pad16("int") << " CONSTRAINT " << cid << "_nchild_DF      DEFAULT 0,\n    ";
    os << pad30("description") << pad16("varchar(255) null") << " CONSTRAINT " << cid
       << "_description_DF DEFAULT NULL,\n    ";
    os << pad30("ctime") << pad16("datetime") << " CONSTRAINT " << cid << "_ctime_DF       DEFAULT getdate(),\n    ";
    os << pad30("mtime") << pad16("datetime") << " CONSTRAINT " << cid << "_mtime_DF       DEFAULT getdate(),\n    ";
    os << pad30("userid") << pad16("UserID") << " CONSTRAINT " << cid << "_userid_DF      DEFAULT ''SYSADM'',\n    ";
    // No comma follows the last standard column, because WriteAttrColumns puts one in front of
    // each column it adds.
    os << pad30("deleted") << pad16("tinyint") << " CONSTRAINT " << cid << "_deleted_DF     DEFAULT 0";
    if (cls.flags & SchemaGen::ClassAttrsInClassTable) WriteAttrColumns(os, cls, true);
    os << "\n  )\n  ')\n  exec(\"\n  create index i" << cid << "_NAME on " << c << "(name)\n  \")\n  exec(\"\n  grant delete on "
       << c << " to public\n  grant insert on " << c << " to public\n  grant select on " << c
       << " to public\n  revoke update on " << c << "(id, ctime, userid) from public\n  \")\nend\ngo\n\n";
}

void SchemaTableScript::WriteIdTable(std::ostream& os, const ObjClassRow& cls)
{
    if (cls.flags & SchemaGen::ClassNoTables) return;
    const QELString id = SchemaGen::IdTable(cls);
    if (m_gen.TableExists(id)) return;
    os << m_gen.Guard(id);
    // The counter is a single row that starts at 0. Public may read and update it, while insert
    // and delete are revoked, so ordinary users advance the value without changing the number of
    // rows.
    os << "begin\n  print 'Creating table " << id << "'\n  exec(\"\n  create table " << id
       << "\n  (\n    last_id ObjID\n  )\n  \")\n  exec(\"\n  insert " << id << " select 0\n  \")\n  exec(\"\n  revoke delete on "
       << id << " to public\n  revoke insert on " << id << " to public\n  grant select on " << id
       << " to public\n  grant update on " << id << " to public\n  \")\nend\ngo\n\n";
}

void SchemaTableScript::WriteAttrTable(std::ostream& os, const ObjClassRow& cls)
{
    // A class that keeps its attributes in the class table has had them written by WriteClassTable
    // already, so a separate table would hold them twice.
    if (cls.flags & (SchemaGen::ClassNoTables | SchemaGen::ClassAttrsInClassTable)) return;
    if (!m_gen.HasAttributes(cls)) return;
    const QELString a = SchemaGen::AttrTable(cls);
    if (m_gen.TableExists(a)) return;
    os << m_gen.Guard(a);
    os << "begin\n  print 'Creating table " << a << "'\n  \n  exec('\n  create table " << a << "\n  (\n    "
       << SchemaGen::Pad(30, "id") << SchemaGen::Pad(16, "ObjID") << "CONSTRAINT " << cls.cid
       << "_A_FK FOREIGN KEY(id) REFERENCES " << SchemaGen::ClassTable(cls) << " (id)";
    WriteAttrColumns(os, cls, false);
    os << "\n  )\n  ')\n  exec(\"\n  grant select on " << a << " to public\n  \")\nend\ngo\n\n";
}

// Starts each column with a comma, so the caller must have written at least one column before the
// call. It may write nothing at all when every attribute is filtered out.
void SchemaTableScript::WriteAttrColumns(std::ostream& os, const ObjClassRow& cls, bool inClassTable)
{
    for (const ObjAttrRow* attr : m_gen.Attributes(cls.cid)) {
        if (attr->flags & (SchemaGen::AttrNotStored | SchemaGen::AttrNoColumn)) continue;
        if (inClassTable && attr->name == "Desc") continue;
        os << ",\n";
        WriteColumn(os, cls, *attr, 'A');
    }
    if (cls.cid == "CHVH" || cls.cid == "EXCH" || cls.cid == "MESG") os << ",\n    ctime           datetime";
}

void SchemaTableScript::WriteStaticsTable(std::ostream& os, const ObjClassRow& cls)
{
    std::vector<const ObjAttrRow*> statics = m_gen.Statics(cls.cid);
    if (statics.empty()) return;
    const QELString s = SchemaGen::StaticsTable(cls);
    if (m_gen.TableExists(s)) return;
    os << m_gen.Guard(s);
    os << "begin\n  print 'Creating table " << s << "'\n  exec('\n  create table " << s << "\n  (\n";
    // There is no fixed column ahead of the statics, so the comma goes between columns instead of
    // before each one.
    for (size_t i = 0; i < statics.size(); ++i) {
        if (i > 0) os << ",\n";
        WriteColumn(os, cls, *statics[i], 'S');
    }
    const ObjAttrRow& first = *statics.front();
    // The statics table gets its one row by inserting the first column alone; the other columns
    // fill in from their own defaults. The value goes through the same Quote and Substitute steps
    // as the DEFAULT clause in WriteColumn, so both give the same text.
    const QELString value = SchemaGen::Substitute(cls, SchemaGen::Quote(first.defaultValue), 'S');
    os << "\n  )\n  ')\n  exec('\n  insert " << s << "(_" << first.name << ") select " << value
       << "\n  ')\n\n  exec(\"\n  revoke delete on " << s << " from public\n  revoke insert on " << s
       << " from public\n  grant select on " << s << " to public\n  grant update on " << s
       << " to public\n  \")\nend\ngo\n\n";
}

void SchemaTableScript::WriteColumn(std::ostream& os, const ObjClassRow& cls, const ObjAttrRow& attr, char kind)
{
    const AttrTypeRow* type = m_gen.AttrType(attr.type);
    if (!type)
        QEL_THROW("SchemaGen", "output_attr_column",
                  QELString("obj_attr(") + attr.cid + ", " + attr.name + ") has invalid type " + std::to_string(attr.type));
    QELString typeText;
    // Length picks the type. -1 means unbounded, image for bytes and text otherwise, with no size
    // added. 0 takes the default size of the type if that is positive, and 1 or more is used as
    // given: length 32 on sqlType varchar gives varchar(32).
    if (attr.length != -1) typeText = type->sqlType;
    else typeText = (attr.flags & SchemaGen::AttrBytes) ? "image" : "text";
    if (attr.length >= 1) typeText += "(" + std::to_string(attr.length) + ")";
    else if (attr.length == 0 && type->defaultSize > 0) typeText += "(" + std::to_string(type->defaultSize) + ")";
    typeText += (attr.flags & SchemaGen::AttrNotNull) ? " NOT NULL " : " NULL ";

    os << "    _" << SchemaGen::Pad(29, attr.name) << SchemaGen::Pad(25, typeText);
    // Cutting at 27 leaves room for _DF or _CK within 30 characters. With a four-letter class the
    // prefix, such as PRMX_A_, takes 7, so attribute names must differ in their first 20
    // characters to get constraint names of their own.
    const QELString constraint = (cls.cid + "_" + kind + "_" + attr.name).substr(0, 27);
    if (!attr.defaultValue.empty()) {
        os << SchemaGen::Pad(43, " CONSTRAINT " + constraint + "_DF") << " DEFAULT "
           << SchemaGen::Substitute(cls, SchemaGen::Quote(attr.defaultValue), kind);
    } else if (attr.length == -1) {
        // An unbounded column without a default still gets a named constraint, with null as its
        // value.
        os << SchemaGen::Pad(43, " CONSTRAINT " + constraint + "_DF") << " DEFAULT null";
    }
    if (!attr.expression.empty()) {
        if (!attr.defaultValue.empty()) os << "\n" << QELString(49, ' ');
        os << SchemaGen::Pad(43, " CONSTRAINT " + constraint + "_CK") << " CHECK   ("
           << SchemaGen::Substitute(cls, SchemaGen::Quote(attr.expression), kind) << ")";
    }
}

void SchemaTableScript::WriteLinkTable(std::ostream& os, const QELString* linkType, const QELString* src,
                                       const QELString* dst, const ObjLinkRow& row)
{
    // Only the keys the caller did not fix are tested for ClassSkipped. The fixed key is the class
    // being written, so its own flag does not stop the table here.
    for (auto [given, taken] : {std::pair{linkType, &row.linkType}, std::pair{src, &row.srcCid},
                                std::pair{dst, &row.dstCid}})
        if (!given && m_gen.ClassHasFlag(*taken, SchemaGen::ClassSkipped)) return;
    const QELString& lt = linkType ? *linkType : row.linkType;
    const QELString& s = src ? *src : row.srcCid;
    const QELString& d = dst ? *dst : row.dstCid;
    const QELString l = SchemaGen::LinkTable(s, d, lt);
    // The order matters: a table that already exists returns before NoteLinkTable is called. A
    // false answer from NoteLinkTable also leaves the table out.
    if (m_gen.TableExists(l) || !m_gen.NoteLinkTable(l)) return;
    os << "-- Table " << l << " from src_cid=" << row.srcCid << ", dst_cid=" << row.dstCid
       << ", link_type=" << row.linkType << "\n";
    os << m_gen.Guard(l);
    // The primary key allows one row per source and destination pair. A link can also be switched
    // off through its deleted flag, which leaves the row in place.
    os << "begin\n  print 'Creating table " << l << "'\n  exec(\"\n  create table " << l
       << "\n  (\n    src_id       ObjID    CONSTRAINT " << l
       << "_PK PRIMARY KEY CLUSTERED(src_id, dst_id),\n    dst_id       ObjID,\n    ctime        datetime CONSTRAINT " << l
       << "_ctime_DF DEFAULT getdate(),\n    deleted      tinyint  CONSTRAINT " << l
       << "_deleted_DF DEFAULT 0\n  )\n  \")\n  exec(\"\n  grant insert on " << l << " to public\n  grant delete on " << l
       << " to public\n  grant select on " << l << " to public\n  grant update on " << l
       << " to public\n  \")\nend\ngo\n\n";
}
