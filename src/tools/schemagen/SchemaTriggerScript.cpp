/*
 * Writes the T-SQL triggers for class tables and link tables. WriteClassTriggers handles the
 * delete trigger of one class, while WriteTrailer walks the derived links and writes an insert, a
 * delete and an update trigger for each one it keeps. The link triggers copy every change in a
 * link table to the shared link table, and for containment link types to the containment table as
 * well. Header opens each trigger by dropping an older one of the same name, and the calling
 * method must add the body and the closing go.
 */
#include "SchemaTriggerScript.h"

#include <iostream>

#include "SchemaGenExit.h"

namespace {
bool chosenHas(const std::vector<QELString>& chosen, const QELString& cid)
{
    for (const auto& c : chosen)
        if (c == cid) return true;
    return false;
}
}  // namespace

// The GO after the drop is needed because CREATE TRIGGER must be the first statement of its batch.
// Everything the caller writes after AS, up to the next go, becomes part of the trigger.
void SchemaTriggerScript::Header(std::ostream& os, const QELString& table, const QELString& name, const char* event,
                                 const QELString& comment)
{
    os << "PRINT 'Creating trigger " << name << "'\nGO\n\nIF EXISTS (SELECT * FROM sysobjects WHERE name = '" << name
       << "' AND type = 'TR')\n  DROP TRIGGER " << name << "\nGO\n\n"
       << SchemaGen::kSourceControlBlock;
    if (!comment.empty()) os << comment << "\n";
    os << "CREATE TRIGGER " << name << " ON " << table << " FOR " << event << "\nAS\n";
}

void SchemaTriggerScript::WriteClassTriggers(std::ostream& os, const ObjClassRow& cls)
{
    // Without tables there is nothing to attach a trigger to.
    if (cls.flags & SchemaGen::ClassNoTables) return;
    os << "print 'Creating triggers for " << cls.cid << "'\ngo\n\n";
    if (cls.cid == "PRBA") WriteDeleteTrigger(os, cls, true, false);
    // LOB has rows in a second table, LOBOwnedExceptions, matched by oid. The return keeps the
    // general call below from writing another trigger under the same name, whose Header would drop
    // this one.
    if (cls.cid == "LOB") {
        const QELString c = SchemaGen::ClassTable(cls), a = SchemaGen::AttrTable(cls);
        Header(os, c, "tD_" + c, "DELETE", "");
        os << "  delete " << a << " from deleted where " << a << ".id=deleted.id\n"
           << "  delete LOBOwnedExceptions from deleted where oid=deleted.id\n"
           << "go\n\n";
        return;
    }
    WriteDeleteTrigger(os, cls, !m_gen.Attributes(cls.cid).empty(), cls.cid == "ROOT");
}

void SchemaTriggerScript::WriteDeleteTrigger(std::ostream& os, const ObjClassRow& cls, bool attrRows, bool root)
{
    const QELString c = SchemaGen::ClassTable(cls), a = SchemaGen::AttrTable(cls);
    // Deleting from the class table of ROOT is refused outright: the trigger rolls the transaction
    // back.
    if (root) {
        Header(os, c, "tD_" + c, "DELETE", "");
        os << "  raiserror('Cannot delete the ROOT object', 0, 1)\n  rollback tran\n  return\n"
           << "go\n\n";
    } else if (attrRows) {
        // Attributes kept in the class table go away with the row itself, so no trigger is
        // written.
        if (cls.flags & SchemaGen::ClassAttrsInClassTable) return;
        Header(os, c, "tD_" + c, "DELETE", "");
        os << "  delete " << a << " from deleted where " << a << ".id=deleted.id\n"
           << "go\n\n";
    } else {
        os << "go\n\n";
    }
}

// Bit 0x1 of the link type's flags marks containment. An unknown link type ends the run with
// SchemaGenExit(4). The trigger writers call this before Header, so a failure does not leave a
// half-written trigger in the stream.
bool SchemaTriggerScript::Containment(const QELString& linkType) const
{
    const LinkTypeRow* t = m_gen.meta().linkType(linkType.c_str());
    if (!t) {
        std::cerr << "Could not find link type " << linkType << " in link_type table!\n";
        throw SchemaGenExit(4);
    }
    return t->flags & 0x1;
}

void SchemaTriggerScript::WriteTrailer(std::ostream& os, const std::vector<QELString>* chosen)
{
    os << "print 'Creating link table triggers'\ngo\n";
    const ObjLinkRow* owner = m_gen.ObjLink("ATRC", "PRST", "PRBA");
    for (const auto& link : m_gen.derivedLinks()) {
        // A null list takes all links. Otherwise one matching key is enough: with only PRST
        // chosen, the ATRC link from PRST to PRBA is kept.
        if (chosen && !chosenHas(*chosen, link.linkType) && !chosenHas(*chosen, link.srcCid) &&
            !chosenHas(*chosen, link.dstCid))
            continue;
        // All three keys are tested here, unlike in the table script, which does not test the key
        // of the class being written.
        if (m_gen.ClassHasFlag(link.linkType, SchemaGen::ClassSkipped) ||
            m_gen.ClassHasFlag(link.srcCid, SchemaGen::ClassSkipped) ||
            m_gen.ClassHasFlag(link.dstCid, SchemaGen::ClassSkipped))
            continue;
        os << "print 'Creating triggers for " << SchemaGen::LinkTable(link.srcCid, link.dstCid, link.linkType)
           << "'\ngo\n\n";
        // The link is compared by its three keys. If ObjLink finds no such link, owner is null and
        // all links get the general insert trigger.
        if (owner && owner->linkType == link.linkType && owner->srcCid == link.srcCid && owner->dstCid == link.dstCid)
            WriteOwnerInsertTrigger(os, link);
        else
            WriteInsertTrigger(os, link);
        WriteLinkDeleteTrigger(os, link);
        WriteUpdateTrigger(os, link);
    }
}

// Builds the trigger from optional blocks, in the order limit check, containment rows, rolling
// limit, link rows, LOB setup and file handling. An ordinality of 0 means no limit. Bit 0x1 of
// iflags makes the limit a rolling one, which retires old children instead of refusing the insert.
void SchemaTriggerScript::WriteInsertTrigger(std::ostream& os, const ObjLinkRow& link)
{
    const QELString l = SchemaGen::LinkTable(link.srcCid, link.dstCid, link.linkType);
    const QELString &lt = link.linkType, &src = link.srcCid, &dst = link.dstCid;
    const unsigned limit = link.ordinality;
    const bool roll = link.iflags & 0x1;
    const QELString n = std::to_string(limit);
    const char* w = limit == 1 ? " row" : " rows";
    const bool containment = Containment(lt);

    Header(os, l, "tI_" + l, "INSERT", "-- Automatically generated insert trigger for " + l + " table");
    // @@rowcount is saved first because later statements overwrite it. The blocks below use @rc to
    // choose between a direct path for one row and a cursor for several.
    os << "  declare @rc int, @src_id ObjID, @dst_id ObjID\n  select @rc=@@rowcount\n";
    // A rolling limit on a link type that is not containment adds nothing here, since the rolling
    // code works on containment rows.
    if (containment || (limit != 0 && !roll)) {
        // The trigger runs after the insert, so the count already includes the new row and the
        // test is > and not >=. With a limit of 1 and one row for source 5, inserting another
        // gives 2 > 1 and rolls back. A failed cursor declaration is retried once after a
        // deallocate, which clears a cursor of that name left over on the connection.
        if (limit != 0 && !roll)
            os << "  if @rc = 1\n  begin\n    if (select count(*) from " << l << " where src_id=(select src_id from inserted)) > " << n
               << "\n    begin\n      raiserror('" << l << " is limited to " << n << w
               << "', 0, 1)\n      rollback tran\n      return\n    end\n  end\n  else\n  begin\n    declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted\n    if @@error != 0\n    begin\n      print 'tI_"
               << l << ": deallocating and redeclaring count_cursor cursor'\n      deallocate count_cursor\n      declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted\n      if @@error != 0\n      begin\n        raiserror('Aborting insert into "
               << l << " due to count_cursor cursoring error', 0, 1)\n        rollback tran\n      end\n    end\n    open count_cursor\n    fetch next from count_cursor into @src_id\n    while @@fetch_status <> -1\n    begin\n      if (select count(*) from "
               << l << " where src_id=@src_id and deleted=0) > " << n << "\n      begin\n        deallocate count_cursor\n        raiserror('"
               << l << " is limited to " << n << w
               << "', 0, 1)\n        rollback tran\n        return\n      end\n      fetch next from count_cursor into @src_id\n    end\n    deallocate count_cursor\n  end\n";
        if (containment) {
            // The new containment rows must exist before the rolling block below, which may mark
            // rows of the same parent as deleted.
            os << "  insert containment(dst_cid, dst_id, src_cid, src_id)  select '" << dst << "', dst_id, '" << src
               << "', src_id from inserted\n";
            // Children are walked from newest to oldest, and at the nth one all containment rows
            // with a smaller dst_id are marked deleted. With a limit of 3 and children 11, 12, 13
            // and 14 created in that order, the walk stops at 12 and 11 is retired. This relies on
            // ids growing with creation time. Setting @old_count to -1 ends the inner loop. The
            // outer loop keeps its fetch status in @fc because the inner fetches overwrite
            // @@fetch_status.
            if (limit != 0 && roll)
                os << "  declare @id ObjID, @fc int, @sql varchar(255)\n  declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted group by src_id\n  if @@error != 0\n  begin\n    print 'tI_"
                   << l << ": deallocating and redeclaring count_cursor cursor'\n    deallocate count_cursor\n    declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted group by src_id\n    if @@error != 0\n    begin\n      raiserror('Aborting insert into "
                   << l << " due to count_cursor cursoring error', 0, 1)\n      rollback tran\n    end\n  end\n  open count_cursor\n  fetch next from count_cursor into @src_id\n  select @fc=@@fetch_status\n  while @fc <> -1\n  begin\n    if (select count(*) from "
                   << l << " where src_id=@src_id and deleted=0) > " << n
                   << "\n    begin\n      declare @old_count int\n      select @old_count=0\n      declare del_cursor INSENSITIVE cursor for select dst_id from "
                   << l << "\n        where src_id=@src_id and deleted=0 order by ctime desc, dst_id desc\n      if @@error != 0\n      begin\n        print 'tI_"
                   << l << ": deallocating and redeclaring del_cursor cursor'\n        deallocate del_cursor\n        declare del_cursor INSENSITIVE cursor for select dst_id from "
                   << l << "\n          where src_id=@src_id and deleted=0 order by ctime desc, dst_id desc\n        if @@error != 0\n        begin\n          raiserror('Aborting insert into "
                   << l << " due to del_cursor cursoring error', 0, 1)\n          rollback tran\n        end\n      end\n      open del_cursor\n      fetch next from del_cursor into @dst_id\n      while @@fetch_status <> -1 and @old_count >= 0\n      begin\n        if @@fetch_status <> -2\n        begin\n          select @old_count=@old_count + 1\n          if @old_count = "
                   << n << "\n          begin\n            select @sql = 'update containment set deleted=1 where src_cid=\"" << src
                   << "\" and src_id=' + \n              convert(varchar(9),@src_id) + ' and dst_cid=\"" << dst
                   << "\" and dst_id<' + \n              convert(varchar(9),@dst_id) + ' and deleted=0'\n            exec(@sql)\n            select @old_count = -1 \n          end\n        end\n        fetch next from del_cursor into @dst_id\n      end\n      deallocate del_cursor\n    end\n    fetch next from count_cursor into @src_id\n    select @fc=@@fetch_status\n  end\n  deallocate count_cursor\n";
        }
    }
    // This part is written for every link type handled here. It follows the limit check, so an
    // insert refused there returns before reaching it.
    os << "  insert link(link_type, src_cid, src_id, dst_cid, dst_id)\n    select '" << lt << "', '" << src
       << "', src_id, '" << dst << "', dst_id from inserted\n";
    // qelsp_initializelob is called once per inserted row, after the link rows are in place, and a
    // negative result rolls the whole insert back. The cursor name contains the table name, so
    // triggers of different link tables do not share a cursor.
    if (lt == "LOBL") {
        const QELString q = l + "_linkedcid_c";
        os << "\n  declare @r int\n  if @rc = 1\n  begin\n    select @src_id = src_id, @dst_id = dst_id from inserted\n    -- Perform general LOB initialization\n    exec @r = qelsp_initializelob @src_id, '"
           << dst << "', @dst_id\n    if @r < 0\n    begin\n      raiserror('tI_" << l
           << " aborting due to failure to qelsp_initializelob', 11, 1)\n      rollback tran\n      return\n    end\n  end\n  else\n  begin\n    declare "
           << q << " cursor for select src_id, dst_id from inserted\n    if @@error != 0\n    begin\n      deallocate " << q
           << "\n      declare " << q << " cursor for select src_id, dst_id from inserted\n      if @@error != 0\n      begin\n        raiserror('Aborting insert into "
           << l << " due to " << q << " cursoring error', 0, 1)\n        rollback tran\n        return\n      end\n    end\n    open " << q
           << "\n    fetch next from " << q
           << " into @src_id, @dst_id\n    while @@fetch_status <> -1\n    begin\n      -- Perform general LOB initialization\n      exec @r = qelsp_initializelob @src_id, '"
           << dst << "', @dst_id\n      if @r < 0\n      begin\n        raiserror('tI_" << l
           << " aborting due to failure to qelsp_initializelob', 11, 1)\n        rollback tran\n        return\n      end\n      fetch next from "
           << q << " into @src_id, @dst_id\n    end\n    deallocate " << q << "\n  end\n";
    }
    // All three attributes must exist on the source class, or the block is left out. The procedure
    // takes the child id first, then the class and id of the parent. It reuses @src_id and @dst_id
    // from the declaration at the top of the trigger.
    if (lt == "FILC" && m_gen.HasAttributeNamed(src, "RegisteredFiles") &&
        m_gen.HasAttributeNamed(src, "UnregisteredFiles") && m_gen.HasAttributeNamed(src, "UnavailableFiles"))
        os << "  -- update the parent's file-related attributes\n  declare ifc cursor for select src_id, dst_id from inserted\n  if @@error != 0\n  begin\n    deallocate ifc\n    declare ifc cursor for select src_id, dst_id from inserted\n    if @@error != 0\n    begin\n      raiserror('tI_"
           << l << ": Aborting due to cursoring error', 0, 1)\n      rollback tran\n    end\n  end\n  open ifc\n  fetch next from ifc into @src_id, @dst_id\n  while @@fetch_status<>-1\n  begin\n    exec qelsp_processfileinsert @dst_id, '"
           << src << "', @src_id\n    fetch next from ifc into @src_id, @dst_id\n  end\n  deallocate ifc\n\n";
    os << "go\n\n";
}

// Does the same copying to containment and link as the general trigger, but without looking up the
// link type or applying a limit, and then records an owner on the PRBA attribute row.
void SchemaTriggerScript::WriteOwnerInsertTrigger(std::ostream& os, const ObjLinkRow& link)
{
    const QELString l = SchemaGen::LinkTable(link.srcCid, link.dstCid, link.linkType);
    const ObjClassRow* prba = m_gen.Class("PRBA");
    // The fixed name is used when the class list has no PRBA.
    const QELString b = prba ? SchemaGen::AttrTable(*prba) : QELString("PRBA_A");
    Header(os, l, "tI_" + l, "INSERT", "");
    // The owner is found by going up from the PRST object to its PRMX through PRMX_PRST_ATRC, then
    // to whatever contains that PRMX. A PRMX contained in STCR 12 yields owner class STCR with id
    // 0, and if no container is found the row gets an empty class and 0. An insert of several rows
    // returns before this step, after its containment and link rows have been written.
    os << "  declare @rc int\n  select @rc = @@rowcount\n  insert containment(dst_cid, dst_id, src_cid, src_id)\n    select '"
       << link.dstCid << "', dst_id, '" << link.srcCid
       << "', src_id from inserted\n  insert link(link_type, src_cid, src_id, dst_cid, dst_id)\n    select '" << link.linkType
       << "', '" << link.srcCid << "', src_id, '" << link.dstCid
       << "', dst_id from inserted\n  if @rc != 1\n    return\n  declare @OwnerCID ClassID, @OwnerID ObjID\n  select @OwnerCID = c2.src_cid, @OwnerID = c2.src_id\n    from inserted i, PRMX_PRST_ATRC c1, containment c2\n    where i.src_id=c1.dst_id and c1.src_id=c2.dst_id and c2.dst_cid='PRMX'\n  if @OwnerCID = 'STCR' or @OwnerCID = NULL\n    select @OwnerID = 0\n  update "
       << b << " set _OwnerCID = isnull(@OwnerCID,''), _OwnerID = isnull(@OwnerID,0)\n    from inserted where " << b
       << ".id = inserted.dst_id\ngo\n\n";
}

void SchemaTriggerScript::WriteLinkDeleteTrigger(std::ostream& os, const ObjLinkRow& link)
{
    const QELString l = SchemaGen::LinkTable(link.srcCid, link.dstCid, link.linkType);
    const QELString &lt = link.linkType, &src = link.srcCid, &dst = link.dstCid;
    const bool containment = Containment(lt);
    Header(os, l, "tD_" + l, "DELETE", "-- Automatically generated delete trigger for " + l + " table");
    // Containment rows are matched by the class and id of both ends alone, whereas link rows are
    // also matched by link type. Both joins run against the deleted pseudo-table, so one statement
    // may remove many links.
    if (containment)
        os << "  -- Delete containment records\n  DELETE c \n    FROM containment AS c\n    JOIN deleted AS d ON c.src_cid = '"
           << src << "' AND c.src_id = d.src_id AND c.dst_cid = '" << dst << "' AND c.dst_id = d.dst_id\n\n";
    os << "  -- Delete link records\n  DELETE c\n    FROM link AS c\n    JOIN deleted AS d ON c.link_type = '" << lt
       << "' AND c.src_cid = '" << src << "' AND c.src_id = d.src_id AND c.dst_cid = '" << dst
       << "' AND c.dst_id = d.dst_id\n";
    os << "GO\n\n";
}

void SchemaTriggerScript::WriteUpdateTrigger(std::ostream& os, const ObjLinkRow& link)
{
    const QELString l = SchemaGen::LinkTable(link.srcCid, link.dstCid, link.linkType);
    const QELString &lt = link.linkType, &src = link.srcCid, &dst = link.dstCid;
    const bool containment = Containment(lt);
    // Notifications are limited to links whose two ends both derive from MNO2.
    const bool notify = m_gen.DerivesFrom(src, "MNO2") && m_gen.DerivesFrom(dst, "MNO2");
    Header(os, l, "tU_" + l, "UPDATE", "-- Automatically generated update trigger for " + l + " table");
    // UPDATE(deleted) is true whenever the statement assigns the column, even to the same value,
    // so the statements below also compare old and new flags. Here deleted names both a column and
    // the pseudo-table of old rows. Old and new rows are paired by src_id and dst_id, so an update
    // that changes those ids finds no partner.
    os << "  IF UPDATE(deleted)\n  BEGIN\n";
    if (containment)
        os << "    -- Update the deleted flag in containment table\n    UPDATE c SET deleted = i.deleted\n      FROM containment AS c\n      JOIN deleted AS d ON c.src_cid = '"
           << src << "' AND c.src_id = d.src_id AND c.dst_cid = '" << dst
           << "' AND c.dst_id = d.dst_id\n      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id\n      WHERE c.deleted <> i.deleted\n\n";
    os << "    -- Update the deleted flag in link table\n    UPDATE c SET deleted = i.deleted\n      FROM link AS c\n      JOIN deleted AS d ON c.link_type = '"
       << lt << "' AND c.src_cid = '" << src << "' AND c.src_id = d.src_id AND c.dst_cid = '" << dst
       << "' AND c.dst_id = d.dst_id\n      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id\n      WHERE c.deleted <> i.deleted\n";
    // Adds one row per link whose flag really changed. The fields are joined with bars: type ATRC,
    // class numbers 12 and 13, ids 5 and 9 and flags 1 give ATRC|12|5|13|9|1. A flag going back to
    // 0 is reported as LinkCreated, any other change as LinkDeleted. The EventType row is found by
    // that name, so without it nothing is inserted.
    if (notify)
        os << "\n    -- Insert PendingNotification record(s) for links with modified deleted flags\n    INSERT PendingNotification(type, fields, detail)\n      SELECT\n        e.type,\n        '"
           << lt
           << "' + '|' +\n        CONVERT(VARCHAR(9), ISNULL(src.cno, 0))   + '|' +\n        CONVERT(VARCHAR(9), ISNULL(d.src_id, 0))  + '|' +\n        CONVERT(VARCHAR(9), ISNULL(dst.cno, 0))   + '|' +\n        CONVERT(VARCHAR(9), ISNULL(d.dst_id, 0))  + '|' +\n        CONVERT(VARCHAR(9), ISNULL(lt.flags, 0)),\n        ''\n      FROM\n        EventType AS e,\n        inserted AS i\n          JOIN deleted AS d ON d.src_id = i.src_id AND d.dst_id = i.dst_id,\n        obj_class AS src,\n        obj_class AS dst,\n        link_type AS lt\n      WHERE\n        e.name = CASE i.deleted WHEN 0 THEN 'LinkCreated' ELSE 'LinkDeleted' END\n        AND i.deleted <> d.deleted\n        AND src.cid = '"
           << src << "'\n        AND dst.cid = '" << dst << "'\n        AND lt.link_type = '" << lt << "'\n";
    os << "  END\nGO\n\n";
}
