/*
 * Writes the stored procedures of one class as Transact-SQL: an id allocator, a create, a delete
 * and two that read the class view. Write is the entry and picks which of them a class gets. The
 * create procedure is the centre: it calls the allocator, inserts the records, links the parent,
 * runs methods and creates children, rolling back when a step reports failure. Class, attribute
 * and link rows come from m_gen, which must already know whether the class has attributes. Text
 * goes straight to the stream, so the order of the writes is the order of the SQL.
 */
#include "SchemaProcScript.h"

#include <ostream>

#include "QELException.h"

namespace {
QELString pad30(const QELString& x) { return SchemaGen::Pad(30, x); }
}  // namespace

// Ends with the "create procedure" line, to which the caller adds the parameters. The "go" before
// it is needed because create procedure must open its batch. The comment stands after that "go",
// so it belongs to the procedure's batch; when not empty it has to end with a newline.
void SchemaProcScript::Header(std::ostream& os, const QELString& p, const QELString& comment)
{
    os << QELString(132, '-') << "\n-- " << p << "\nprint 'Creating procedure " << p
       << "'\ngo\n\nif exists (select * from sysobjects where name = '" << p << "' and type = 'P')\n  drop procedure "
       << p << "\ngo\n\n"
       << comment << "create procedure " << p << "\n";
}

// True for a text default whose '~' is to be replaced by the object's id. Such a value is known
// only once the id is allocated, so it cannot be a parameter and is built in the insert instead.
bool SchemaProcScript::IdPatterned(const ObjAttrRow& attr)
{
    return (attr.type == 11 || attr.type == 12) && attr.defaultValue.find('~') != std::string::npos;
}

// Length -1 gives text, a positive length is put in brackets, and length 0 falls back on the
// type's default size, or on no size when that is 0 too. An sqlType of varchar with length 32
// gives varchar(32), and with AttrBytes varbinary(32).
QELString SchemaProcScript::ParamType(const ObjAttrRow& attr) const
{
    const AttrTypeRow* type = m_gen.AttrType(attr.type);
    // An attribute with an unknown type ends the generation here, as no valid parameter could be
    // written for it.
    if (!type)
        QEL_THROW("SchemaGen", "get_sql_type_and_size",
                  QELString("obj_attr(") + attr.cid + ", " + attr.name + ") has invalid type " + std::to_string(attr.type));
    // WriteCreate leaves out attributes of this length before it asks for a type.
    if (attr.length == -1) return "text";
    QELString t = (attr.flags & SchemaGen::AttrBytes) ? QELString("varbinary") : type->sqlType;
    if (attr.length != 0) t += "(" + std::to_string(attr.length) + ")";
    else if (type->defaultSize != 0) t += "(" + std::to_string(type->defaultSize) + ")";
    return t;
}

// Besides returning the default, adds to dateParams, so it must be called exactly once for each
// parameter.
QELString SchemaProcScript::ParamDefault(const ObjAttrRow& attr, std::vector<QELString>& dateParams) const
{
    if (attr.type == 8 || attr.type == 10) {
        // A parameter default has to be a constant, so getdate() cannot stand there. NULL takes
        // its place, and the name is collected for the step that WriteCreate writes at the top of
        // the body.
        if (attr.defaultValue.find("getdate()") != std::string::npos) {
            dateParams.push_back("@" + attr.name);
            return "NULL";
        }
        return attr.defaultValue;
    }
    if (!attr.defaultValue.empty()) return attr.defaultValue;
    return "NULL";
}

void SchemaProcScript::Write(std::ostream& os, const ObjClassRow& cls)
{
    os << "print 'Creating stored procedures'\ngo\n\n";
    // Such a class has no tables to work on, so nothing but the print above is written for it.
    if (cls.flags & SchemaGen::ClassNoTables) return;
    // ROOT gets the delete procedure alone.
    if (cls.cid != "ROOT") {
        WriteAllocator(os, cls);
        WriteCreate(os, cls);
    }
    WriteDelete(os, cls);
    if (cls.cid != "ROOT") {
        WriteView(os, cls);
        WriteJoinedView(os, cls);
    }
}

// Reserves @count ids in a row and returns the first. With last_id at 41 and @count=3 the table
// ends at 44 and the procedure returns 42, read right after the first update. The transaction
// keeps the updated row locked until the commit, so another caller cannot take an id from the
// middle of the block.
void SchemaProcScript::WriteAllocator(std::ostream& os, const ObjClassRow& cls)
{
    const QELString p = "alloc_" + cls.cid, id = SchemaGen::IdTable(cls);
    Header(os, p, "");
    os << "  @count    int=1\nas\n  begin tran " << p
       << "\n  declare @i int\n  select @i=0\n  while @i<@count\n  begin\n    declare @last_id ObjID\n    update " << id
       << " set last_id=last_id+1\n    if @i=0\n      select @last_id=last_id from " << id
       << "\n    select @i=@i+1\n  end\n  commit tran " << p << "\n\n  return @last_id\ngo\n\n";
}

// The generated procedure returns the new id, or the failing step's code. Steps that need @id
// follow the allocation, and the class record is left open for WriteAttributeInsert when the
// attributes live in the class table.
void SchemaProcScript::WriteCreate(std::ostream& os, const ObjClassRow& cls)
{
    const QELString& cid = cls.cid;
    const QELString p = "qelsp_create" + cid;
    const bool inClassTable = cls.flags & SchemaGen::ClassAttrsInClassTable;
    const bool hasAttrs = m_gen.HasAttributes(cls);
    // The attributes whose columns the insert fills from parameters or id patterns. Both lists of
    // the insert walk this vector, so they stay in step.
    std::vector<const ObjAttrRow*> insertable;
    for (const ObjAttrRow* attr : m_gen.Attributes(cid))
        if (!(attr->flags & SchemaGen::AttrNotCreateParam) && attr->length != -1) insertable.push_back(attr);

    Header(os, p, "");
    os << "  @" << pad30("name") << "ObjName,\n  @" << pad30("parent_cid") << "ClassID = '',\n  @" << pad30("parent_id")
       << "ObjID = 0";
    std::vector<QELString> dateParams;
    if (hasAttrs)
        for (const ObjAttrRow* attr : insertable) {
            // Its value is put together in WriteAttributeInsert, so the caller has nothing to
            // pass.
            if (IdPatterned(*attr)) continue;
            QELString type = ParamType(*attr);
            os << ",\n  @" << pad30(attr->name) << type << " = " << ParamDefault(*attr, dateParams);
        }
    os << "\nas\n-- raiserror('" << p << " ''%s'', ''%s'', %d', 0, 1, @name, @parent_cid, @parent_id)\n";
    if (!dateParams.empty()) os << "\n  -- check for null date/time parameters";
    for (const auto& d : dateParams) os << "\n  if " << d << " = NULL\n    select " << d << " = getdate()\n";
    // Works alone or inside a caller's transaction. With none open it begins its own; otherwise it
    // sets a savepoint of the same name, so that the later "rollback tran" undoes this procedure's
    // work but leaves the caller's transaction open. An id of 0 from the allocator counts as
    // failure. @r is declared here for the steps below.
    os << "\n  -- Standard transaction logic\n  declare @tcount int\n  select @tcount = @@trancount\n  if @tcount = 0\n    begin tran "
       << p << "\n  else\n    save tran " << p
       << "\n\n  -- Allocate an id for the new object\n  declare @id ObjID\n  exec @id = alloc_" << cid
       << "\n  if @id = 0\n  begin\n    rollback tran " << p << "\n    return @id\n  end\n\n  declare @r int\n\n";
    // Has to follow the allocation, since the path procedure is given @id, and to precede the
    // insert that stores @Path.
    if (m_gen.HasAttributeNamed(cid, "Path"))
        os << "  --check for null Path parameters\n  if @Path = NULL or @Path=''\n  begin\n    exec @r = qelsp_subjobpath @Path output, @parent_cid, @parent_id, @id\n    if @r < 0\n    begin\n      rollback tran "
           << p << "\n      return @r\n    end\n  end\n\n";
    // One matrix is created whichever of the two attribute names the class has. The names decide
    // later, in WriteAttributeInsert, whether the column gets the bare id or a text built from it.
    if (m_gen.HasAttributeNamed(cid, "ChildEventMatrix") || m_gen.HasAttributeNamed(cid, "ChildEventMatrixID"))
        os << "  -- Create ChildEventMatrix for object\n  declare @chev_id ObjID\n  exec @chev_id = create_PropagationMatrix 'ChildEventMatrix'\n  if @chev_id < 0\n  begin\n    rollback tran "
           << p << "\n    return @chev_id\n  end\n  insert " << cid << "_PRMX_ACPX(src_id, dst_id) select @id, @chev_id\n\n";
    if (m_gen.HasAttributeNamed(cid, "ExceptionMatrix") || m_gen.HasAttributeNamed(cid, "ExceptionMatrixID"))
        os << "  -- Create ExceptionMatrix for object\n  declare @excp_id ObjID\n  exec @excp_id = create_PropagationMatrix 'ExceptionMatrix'\n  if @excp_id < 0\n  begin\n    rollback tran "
           << p << "\n    return @excp_id\n  end\n  insert " << cid << "_PRMX_AEPX(src_id, dst_id) select @id, @excp_id\n\n";

    // A class keeping its attributes in the class table builds id-patterned
    // values in the class record, which needs the id as text declared first.
    if (inClassTable && hasAttrs) {
        bool patterned = false;
        for (const ObjAttrRow* attr : insertable) patterned = patterned || IdPatterned(*attr);
        if (patterned) os << "  declare @id_str varchar(9)\n  select @id_str = convert(varchar(9), @id)\n";
    }
    os << "  -- Insert class record\n  insert " << cls.name << "_C\n  (\n    id,\n    name";
    // Without attributes a class keeping them in the class table also
    // closes its class record here.
    if (!inClassTable || !hasAttrs)
        os << "\n  )\n  select\n    @id,\n    @name\n  if @@rowcount <> 1\n  begin\n    rollback tran " << p
           << "\n    return -30000\n  end\n \n";
    // With attributes in the class table this continues the column list opened above after "name";
    // otherwise it starts a second insert, into the attribute table.
    if (hasAttrs) WriteAttributeInsert(os, cls, p, insertable);

    // Classes with ClassParentInColumns keep the parent in their own columns, so they get neither
    // the link nor the create notification, which looks up the link row just inserted.
    if (!(cls.flags & SchemaGen::ClassParentInColumns))
        os << "  -- Insert parent link, if specified\n  if @parent_cid <> ''\n  begin\n    exec @r = qelsp_insertparentlink @parent_cid, @parent_id, '"
           << cid << "', @id\n    if @r < 0\n      begin\n        rollback tran " << p
           << "\n        return @r\n      end\n    -- Send create notification\n    declare @link_type varchar(4), @parent_cno smallint\n    select @link_type = link_type, @parent_cno = cno from link, obj_class\n      where src_cid = @parent_cid and src_id = @parent_id and dst_cid = '"
           << cid << "' and dst_id = @id\n        and cid = src_cid\n    declare @cno int\n    select @cno=cno from obj_class where cid='"
           << cid << "'\n    exec qelsp_notifyObjectCreated 22, @cno, @id, @name, @parent_cno, @parent_id, @link_type\n  end\n\n";

    os << "  -- Call method(s) that are marked as flag_called_on_obj_create in obj_method\n";
    // Uses @r, declared after the allocation. The records and the parent link are already in place
    // when the methods run.
    WriteMethodCalls(os, cls, p, 0x2, "@r");

    os << "\n  -- Any automatically created children are created here\n  declare @child_id ObjID\n";
    // Children are created in obj_link order, for links with bit 0x1 whose target class carries
    // ClassAutoCreated. This comes before the commit, so a failing child undoes the parent object
    // too.
    for (const auto& l : m_gen.meta().objLinks()) {
        if (l.srcCid != cid || !(l.flags & 0x1)) continue;
        if (!m_gen.ClassHasFlag(l.dstCid, SchemaGen::ClassAutoCreated)) continue;
        const QELString& child = l.dstCid;
        os << "  exec @child_id = qelsp_create" << child << " '', '" << cid
           << "', @id\n  if @child_id < 0\n  begin\n    raiserror('Could not create automatic instance of class ''" << child
           << "'' under object of class ''" << cls.name << "''', 11, 1)\n    rollback tran " << p
           << "\n    return @child_id\n  end\n";
    }
    // Commits only a transaction begun here; with a savepoint the decision stays with the caller.
    os << "\n  -- Finish up transaction\n  if @tcount = 0\n    commit tran " << p << "\n  return @id\ngo\n\n";
}

// Writes a column list, then a select list. The two must name the same things in the same order:
// the insertable attributes, the event matrix, the exception matrix, the parent. A new column has
// to be added at the same place in both.
void SchemaProcScript::WriteAttributeInsert(std::ostream& os, const ObjClassRow& cls, const QELString& p,
                                            const std::vector<const ObjAttrRow*>& insertable)
{
    const QELString& cid = cls.cid;
    const bool inClassTable = cls.flags & SchemaGen::ClassAttrsInClassTable;
    const bool parentInColumns = cls.flags & SchemaGen::ClassParentInColumns;
    const bool chevID = m_gen.HasAttributeNamed(cid, "ChildEventMatrixID");
    const bool chev = m_gen.HasAttributeNamed(cid, "ChildEventMatrix");
    const bool excpID = m_gen.HasAttributeNamed(cid, "ExceptionMatrixID");
    const bool excp = m_gen.HasAttributeNamed(cid, "ExceptionMatrix");

    if (!inClassTable)
        os << "  -- Insert attribute vector\n  declare @id_str varchar(9)\n  select @id_str = convert(varchar(9), @id)\n  insert "
           << SchemaGen::AttrTable(cls) << "\n  (\n    id";
    for (const ObjAttrRow* attr : insertable) {
        os << ",\n";
        // The class table keeps this attribute in its plain description column; the others have
        // their name with an underscore in front.
        if (inClassTable && attr->name == "Desc") os << "    description";
        else os << "    _" << attr->name;
    }
    // The matrix columns are filled from the variables declared in WriteCreate, not from
    // parameters. The attribute therefore has to carry AttrNotCreateParam, or the loop above would
    // list its column as well.
    if (chevID) os << ",\n    _ChildEventMatrixID";
    else if (chev) os << ",\n    _ChildEventMatrix";
    if (excpID) os << ",\n    _ExceptionMatrixID";
    else if (excp) os << ",\n    _ExceptionMatrix";
    if (parentInColumns) os << ",\n    _ParentCID,\n    _ParentID";

    os << "\n  )\n  select\n    @id";
    // WriteCreate has already listed id and name for the class table, while the attribute table's
    // list began with id alone.
    if (inClassTable) os << ",\n    @name";
    for (const ObjAttrRow* attr : insertable) {
        os << ",\n";
        // Drops one double quote at each end of the default, then puts class id, '-' and object id
        // in place of the first '~'. For class JOB the default "ABC~/T" is written as 'ABCJOB-' +
        // @id_str + '/T', which gives ABCJOB-7/T for id 7. IdPatterned ensures that a '~' is
        // found.
        if (IdPatterned(*attr)) {
            QELString d = attr->defaultValue;
            if (!d.empty() && d.front() == '"') d.erase(0, 1);
            if (!d.empty() && d.back() == '"') d.pop_back();
            size_t tilde = d.find('~');
            os << "    '" << d.substr(0, tilde) << cid << "-' + @id_str + '" << d.substr(tilde + 1) << "'";
        } else {
            os << "    @" << attr->name;
        }
    }
    // The ID attribute takes the matrix id itself and wins when the class has both names. The
    // other takes a text: for class JOB, object 7 and matrix 12 it is ACPX/JOB-7/PRMX-12/T.
    if (chevID) os << ",\n    @chev_id";
    else if (chev)
        os << ",\n    'ACPX/" << cid << "-' + @id_str + '/PRMX-' + convert(varchar(9),@chev_id) + '/T'";
    if (excpID) os << ",\n    @excp_id";
    else if (excp)
        os << ",\n    'AEPX/" << cid << "-' + @id_str + '/PRMX-' + convert(varchar(9),@excp_id) + '/T'";
    if (parentInColumns) os << ",\n    @parent_cid,\n    @parent_id";
    // The test must directly follow the insert, because the next statement would reset @@rowcount.
    os << "\n\n  if @@rowcount <> 1\n  begin\n    rollback tran " << p << "\n    return -30000\n  end\n\n";
}

// Writes one call for each method of the class whose obj_method row has the flag bit, in table
// order. The caller must have declared the result variable and @id in the SQL before this point. A
// negative result rolls back to p's transaction or savepoint and returns, so later methods are not
// run.
void SchemaProcScript::WriteMethodCalls(std::ostream& os, const ObjClassRow& cls, const QELString& p, int32_t flag,
                                        const char* result)
{
    for (const auto& om : m_gen.meta().objMethods()) {
        if (om.cid != cls.cid || !(om.flags & flag)) continue;
        const MethodRow* m = m_gen.meta().method(om.methodID);
        // An obj_method row that names no known method is passed over without a message.
        if (!m) continue;
        os << "  -- " << m->name << "(" << m->id << "): '" << m->descr << "'\n"
           << "  raiserror('" << p << ": calling method _" << m->name << " cid=%s, id=%d', 0, 1, '" << cls.cid
           << "', @id)\n"
           << "  exec " << result << "=_" << m->name << " " << cls.cid << ", @id\n"
           << "  if " << result << "<0\n  begin\n    rollback tran " << p << "\n    return " << result << "\n  end\n";
    }
}

// Uses the same begin-or-savepoint scheme as the create procedure. The general delete_obj runs
// first, and a negative result from it ends the work before any method is called.
void SchemaProcScript::WriteDelete(std::ostream& os, const ObjClassRow& cls)
{
    const QELString p = "delete_" + cls.cid;
    Header(os, p, "");
    os << "  @id           ObjID,\n  @delete_level smallint = 0,\n  @verbose      tinyint = 0\nas\n  declare @tcount int\n  select @tcount = @@trancount\n  if @tcount = 0\n    begin tran "
       << p << "\n  else\n    save tran " << p
       << "\n\n  if @verbose = 1\n  begin\n    declare @spaces varchar(80)\n    select @spaces=space(@@nestlevel+1)\n    raiserror('%s"
       << p << " %d, %d', 0, 1, @spaces, @id, @delete_level)\n  end\n\n  declare @result int\n  exec @result = delete_obj '"
       << cls.cid << "', @id\n  if @result < 0\n  begin\n    rollback tran " << p << "\n    return @result\n  end\n\n";
    // These classes hold their parent in columns, so the deleted flag is set here through the
    // class view.
    if (cls.flags & SchemaGen::ClassParentInColumns)
        os << "  -- Update deleted flag on directly contained object\n  update " << cls.name
           << "_V set deleted = 1 where id = @id\n\n";
    os << "  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method\n";
    // The calls store into @result as well, so the procedure returns the last method's result, or
    // that of delete_obj when no method is called.
    WriteMethodCalls(os, cls, p, 0x4, "@result");
    os << "\n";
    // Comes after the method calls, so the methods can still read the attribute row.
    if (cls.flags & SchemaGen::ClassDeleteAttrRow)
        os << "  -- Delete the attribute row as flag_physically_delete is set in obj_class\n  delete " << cls.name
           << "_A where id = @id\n\n";
    os << "  if @tcount = 0\n    commit tran " << p << "\n  return @result\ngo\n\n";
}

void SchemaProcScript::WriteView(std::ostream& os, const ObjClassRow& cls)
{
    const QELString& cid = cls.cid;
    const QELString p = "qelsp_view" + cid, v = SchemaGen::ViewName(cls);
    Header(os, p,
           "-- View procedure for " + cls.name + "(cid=" + cid + ")\n-- The standard class columns are selected, followed by the " +
               cls.name + "-specific ones\n");
    os << "  @id ObjID\nas\n  -- raiserror('" << p << " @id=%d', 0, 1, @id)\n";
    // For classes deriving from MNO2 the matrices are checked before the select, so that ids
    // filled in by the check would appear in the same result.
    if (m_gen.DerivesFrom(cid, "MNO2"))
        os << "\n  -- Check for null _ChildEventMatrixID/_ExceptionMatrixID since " << cid
           << " derives from MNO2\n  IF EXISTS (SELECT * FROM " << v
           << " WHERE id = @id AND (_ChildEventMatrixID IS NULL OR _ExceptionMatrixID IS NULL))\n  BEGIN\n    EXEC qelsp_checkobjmatrices '"
           << cid << "', @id\n  END\n\n";
    os << "  select\n    -- standard class columns\n    v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted";
    if (m_gen.HasAttributes(cls)) {
        for (const ObjAttrRow* attr : m_gen.Attributes(cid)) {
            if (attr->flags & SchemaGen::AttrNotStored) continue;
            // An attribute of length -1 has a second view column, its name with L in front, which
            // is selected just before the value. WriteJoinedView keeps the same order.
            if (attr->length == -1) os << ",\n    v.L" << attr->name;
            os << ",\n    v._" << attr->name;
        }
    } else {
        // This becomes an SQL comment at the end of the column line; the newline written before
        // "from" closes it.
        os << "  -- " << cls.name << " has no attributes";
    }
    os << "\n  from " << v << " v\n  where id = @id\ngo\n\n";
}

// The procedure puts its select together as text at run time from the caller's three pieces and
// the view's columns. The columns are fixed when the script is generated, so it has to be
// generated again when the attributes change.
void SchemaProcScript::WriteJoinedView(std::ostream& os, const ObjClassRow& cls)
{
    const QELString& cid = cls.cid;
    const QELString p = "qelsp_joinedview" + cid;
    Header(os, p,
           "-- Joined-view procedure for " + cls.name + "(cid=" + cid +
               ")\n-- This procedure provides a standard way to join the class view with another\n-- set of tables/views.\n");
    os << "  @initial_columns  varchar(255), -- Comma-separated list of columns from joined tables to be selected\n"
          "                                  -- These are selected before the view's columns.\n"
          "                                  -- Can be null or empty string.\n"
          "  @joined_tables    varchar(255), -- Comma-separated list of tables to join to view.\n"
          "                                  -- The view name should *not* be in this list.\n"
          "                                  -- Can be null or empty string.\n"
          "  @where_clause     varchar(255)  -- Where clause for the join.  The view name has a shorthand of 'v' and.\n"
          "                                  -- and reference to view attributes must be prefixed with 'v._'.\n"
          "as\n  -- raiserror('"
       << p
       << "', 0, 1)\n"
          "  -- raiserror('  @initial_columns=''%s''', 0, 1, @initial_columns)\n"
          "  -- raiserror('  @joined_tables=''%s''', 0, 1, @joined_tables)\n"
          "  -- raiserror('  @where_clause=''%s''', 0, 1, @where_clause)\n"
          "  -- Make sure that the initial column list, if specified, ends with a comma\n"
          "  if @initial_columns <> null and substring(@initial_columns, len(@initial_columns), 1) <> ','\n"
          "    select @initial_columns = @initial_columns + ','\n"
          "  -- Make sure that the additional table list, if specified, starts with a comma\n"
          "  if @joined_tables <> null and substring(@joined_tables, 1, 1) <> ','\n"
          "    select @joined_tables = ',' + @joined_tables\n"
          "  exec('select ' + \n"
          "       @initial_columns + \n"
          "       'v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted";
    // The text so far ends inside an open SQL string. Each attribute closes that string after a
    // comma and opens a new one on the next line, so Path gives v.deleted,' + and then 'v._Path.
    // This keeps one column to a line.
    if (m_gen.HasAttributes(cls))
        for (const ObjAttrRow* attr : m_gen.Attributes(cid)) {
            if (attr->flags & SchemaGen::AttrNotStored) continue;
            if (attr->length == -1) os << ",' +\n       'v.L" << attr->name;
            os << ",' +\n       'v._" << attr->name;
        }
    // The first quote closes the string left open by the last column, whether or not there were
    // attributes.
    os << "' +\n       ' from " << SchemaGen::ViewName(cls) << " v' + @joined_tables +\n       ' where ' + @where_clause\n      )\ngo\n\n";
}
