print 'Creating stored procedures'
go

------------------------------------------------------------------------------------------------------------------------------------
-- delete_ROOT
print 'Creating procedure delete_ROOT'
go

if exists (select * from sysobjects where name = 'delete_ROOT' and type = 'P')
  drop procedure delete_ROOT
go

create procedure delete_ROOT
  @id           ObjID,
  @delete_level smallint = 0,
  @verbose      tinyint = 0
as
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran delete_ROOT
  else
    save tran delete_ROOT

  if @verbose = 1
  begin
    declare @spaces varchar(80)
    select @spaces=space(@@nestlevel+1)
    raiserror('%sdelete_ROOT %d, %d', 0, 1, @spaces, @id, @delete_level)
  end

  declare @result int
  exec @result = delete_obj 'ROOT', @id
  if @result < 0
  begin
    rollback tran delete_ROOT
    return @result
  end

  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method

  if @tcount = 0
    commit tran delete_ROOT
  return @result
go

print 'Creating stored procedures'
go

------------------------------------------------------------------------------------------------------------------------------------
-- alloc_LOB
print 'Creating procedure alloc_LOB'
go

if exists (select * from sysobjects where name = 'alloc_LOB' and type = 'P')
  drop procedure alloc_LOB
go

create procedure alloc_LOB
  @count    int=1
as
  begin tran alloc_LOB
  declare @i int
  select @i=0
  while @i<@count
  begin
    declare @last_id ObjID
    update LOB_ID set last_id=last_id+1
    if @i=0
      select @last_id=last_id from LOB_ID
    select @i=@i+1
  end
  commit tran alloc_LOB

  return @last_id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_createLOB
print 'Creating procedure qelsp_createLOB'
go

if exists (select * from sysobjects where name = 'qelsp_createLOB' and type = 'P')
  drop procedure qelsp_createLOB
go

create procedure qelsp_createLOB
  @name                          ObjName,
  @parent_cid                    ClassID = '',
  @parent_id                     ObjID = 0,
  @Desc                          varchar(255) = NULL,
  @Owner                         varchar(32) = 'nobody'
as
-- raiserror('qelsp_createLOB ''%s'', ''%s'', %d', 0, 1, @name, @parent_cid, @parent_id)

  -- Standard transaction logic
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran qelsp_createLOB
  else
    save tran qelsp_createLOB

  -- Allocate an id for the new object
  declare @id ObjID
  exec @id = alloc_LOB
  if @id = 0
  begin
    rollback tran qelsp_createLOB
    return @id
  end

  declare @r int

  -- Insert class record
  insert LOB_C
  (
    id,
    name
  )
  select
    @id,
    @name
  if @@rowcount <> 1
  begin
    rollback tran qelsp_createLOB
    return -30000
  end
 
  -- Insert attribute vector
  declare @id_str varchar(9)
  select @id_str = convert(varchar(9), @id)
  insert LOB_A
  (
    id,
    _Desc,
    _Owner
  )
  select
    @id,
    @Desc,
    @Owner

  if @@rowcount <> 1
  begin
    rollback tran qelsp_createLOB
    return -30000
  end

  -- Insert parent link, if specified
  if @parent_cid <> ''
  begin
    exec @r = qelsp_insertparentlink @parent_cid, @parent_id, 'LOB', @id
    if @r < 0
      begin
        rollback tran qelsp_createLOB
        return @r
      end
    -- Send create notification
    declare @link_type varchar(4), @parent_cno smallint
    select @link_type = link_type, @parent_cno = cno from link, obj_class
      where src_cid = @parent_cid and src_id = @parent_id and dst_cid = 'LOB' and dst_id = @id
        and cid = src_cid
    declare @cno int
    select @cno=cno from obj_class where cid='LOB'
    exec qelsp_notifyObjectCreated 22, @cno, @id, @name, @parent_cno, @parent_id, @link_type
  end

  -- Call method(s) that are marked as flag_called_on_obj_create in obj_method

  -- Any automatically created children are created here
  declare @child_id ObjID

  -- Finish up transaction
  if @tcount = 0
    commit tran qelsp_createLOB
  return @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- delete_LOB
print 'Creating procedure delete_LOB'
go

if exists (select * from sysobjects where name = 'delete_LOB' and type = 'P')
  drop procedure delete_LOB
go

create procedure delete_LOB
  @id           ObjID,
  @delete_level smallint = 0,
  @verbose      tinyint = 0
as
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran delete_LOB
  else
    save tran delete_LOB

  if @verbose = 1
  begin
    declare @spaces varchar(80)
    select @spaces=space(@@nestlevel+1)
    raiserror('%sdelete_LOB %d, %d', 0, 1, @spaces, @id, @delete_level)
  end

  declare @result int
  exec @result = delete_obj 'LOB', @id
  if @result < 0
  begin
    rollback tran delete_LOB
    return @result
  end

  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method

  if @tcount = 0
    commit tran delete_LOB
  return @result
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_viewLOB
print 'Creating procedure qelsp_viewLOB'
go

if exists (select * from sysobjects where name = 'qelsp_viewLOB' and type = 'P')
  drop procedure qelsp_viewLOB
go

-- View procedure for LOB(cid=LOB)
-- The standard class columns are selected, followed by the LOB-specific ones
create procedure qelsp_viewLOB
  @id ObjID
as
  -- raiserror('qelsp_viewLOB @id=%d', 0, 1, @id)
  select
    -- standard class columns
    v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,
    v._Desc,
    v._Owner,
    v.LNotes,
    v._Notes,
    v.LPicture,
    v._Picture
  from LOB_V v
  where id = @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_joinedviewLOB
print 'Creating procedure qelsp_joinedviewLOB'
go

if exists (select * from sysobjects where name = 'qelsp_joinedviewLOB' and type = 'P')
  drop procedure qelsp_joinedviewLOB
go

-- Joined-view procedure for LOB(cid=LOB)
-- This procedure provides a standard way to join the class view with another
-- set of tables/views.
create procedure qelsp_joinedviewLOB
  @initial_columns  varchar(255), -- Comma-separated list of columns from joined tables to be selected
                                  -- These are selected before the view's columns.
                                  -- Can be null or empty string.
  @joined_tables    varchar(255), -- Comma-separated list of tables to join to view.
                                  -- The view name should *not* be in this list.
                                  -- Can be null or empty string.
  @where_clause     varchar(255)  -- Where clause for the join.  The view name has a shorthand of 'v' and.
                                  -- and reference to view attributes must be prefixed with 'v._'.
as
  -- raiserror('qelsp_joinedviewLOB', 0, 1)
  -- raiserror('  @initial_columns=''%s''', 0, 1, @initial_columns)
  -- raiserror('  @joined_tables=''%s''', 0, 1, @joined_tables)
  -- raiserror('  @where_clause=''%s''', 0, 1, @where_clause)
  -- Make sure that the initial column list, if specified, ends with a comma
  if @initial_columns <> null and substring(@initial_columns, len(@initial_columns), 1) <> ','
    select @initial_columns = @initial_columns + ','
  -- Make sure that the additional table list, if specified, starts with a comma
  if @joined_tables <> null and substring(@joined_tables, 1, 1) <> ','
    select @joined_tables = ',' + @joined_tables
  exec('select ' + 
       @initial_columns + 
       'v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,' +
       'v._Desc,' +
       'v._Owner,' +
       'v.LNotes,' +
       'v._Notes,' +
       'v.LPicture,' +
       'v._Picture' +
       ' from LOB_V v' + @joined_tables +
       ' where ' + @where_clause
      )
go

print 'Creating stored procedures'
go

------------------------------------------------------------------------------------------------------------------------------------
-- alloc_PRBA
print 'Creating procedure alloc_PRBA'
go

if exists (select * from sysobjects where name = 'alloc_PRBA' and type = 'P')
  drop procedure alloc_PRBA
go

create procedure alloc_PRBA
  @count    int=1
as
  begin tran alloc_PRBA
  declare @i int
  select @i=0
  while @i<@count
  begin
    declare @last_id ObjID
    update PRBA_ID set last_id=last_id+1
    if @i=0
      select @last_id=last_id from PRBA_ID
    select @i=@i+1
  end
  commit tran alloc_PRBA

  return @last_id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_createPRBA
print 'Creating procedure qelsp_createPRBA'
go

if exists (select * from sysobjects where name = 'qelsp_createPRBA' and type = 'P')
  drop procedure qelsp_createPRBA
go

create procedure qelsp_createPRBA
  @name                          ObjName,
  @parent_cid                    ClassID = '',
  @parent_id                     ObjID = 0,
  @Path                          varchar(128) = NULL,
  @ChildEventMatrixID            int = NULL,
  @ExceptionMatrix               varchar(64) = NULL,
  @Priority                      int = 0,
  @State                         int = NULL,
  @OwnerCID                      varchar(4) = NULL,
  @OwnerID                       int = NULL,
  @AVeryLongAttributeNameForConstraintsvarchar(8) = x,
  @Unviewed                      int = NULL,
  @Unstored                      int = NULL
as
-- raiserror('qelsp_createPRBA ''%s'', ''%s'', %d', 0, 1, @name, @parent_cid, @parent_id)

  -- Standard transaction logic
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran qelsp_createPRBA
  else
    save tran qelsp_createPRBA

  -- Allocate an id for the new object
  declare @id ObjID
  exec @id = alloc_PRBA
  if @id = 0
  begin
    rollback tran qelsp_createPRBA
    return @id
  end

  declare @r int

  --check for null Path parameters
  if @Path = NULL or @Path=''
  begin
    exec @r = qelsp_subjobpath @Path output, @parent_cid, @parent_id, @id
    if @r < 0
    begin
      rollback tran qelsp_createPRBA
      return @r
    end
  end

  -- Create ChildEventMatrix for object
  declare @chev_id ObjID
  exec @chev_id = create_PropagationMatrix 'ChildEventMatrix'
  if @chev_id < 0
  begin
    rollback tran qelsp_createPRBA
    return @chev_id
  end
  insert PRBA_PRMX_ACPX(src_id, dst_id) select @id, @chev_id

  -- Create ExceptionMatrix for object
  declare @excp_id ObjID
  exec @excp_id = create_PropagationMatrix 'ExceptionMatrix'
  if @excp_id < 0
  begin
    rollback tran qelsp_createPRBA
    return @excp_id
  end
  insert PRBA_PRMX_AEPX(src_id, dst_id) select @id, @excp_id

  -- Insert class record
  insert PRBA_C
  (
    id,
    name
  )
  select
    @id,
    @name
  if @@rowcount <> 1
  begin
    rollback tran qelsp_createPRBA
    return -30000
  end
 
  -- Insert attribute vector
  declare @id_str varchar(9)
  select @id_str = convert(varchar(9), @id)
  insert PRBA_A
  (
    id,
    _Path,
    _ChildEventMatrixID,
    _ExceptionMatrix,
    _Priority,
    _State,
    _OwnerCID,
    _OwnerID,
    _AVeryLongAttributeNameForConstraints,
    _Unviewed,
    _Unstored,
    _ChildEventMatrixID,
    _ExceptionMatrix
  )
  select
    @id,
    @Path,
    @ChildEventMatrixID,
    @ExceptionMatrix,
    @Priority,
    @State,
    @OwnerCID,
    @OwnerID,
    @AVeryLongAttributeNameForConstraints,
    @Unviewed,
    @Unstored,
    @chev_id,
    'AEPX/PRBA-' + @id_str + '/PRMX-' + convert(varchar(9),@excp_id) + '/T'

  if @@rowcount <> 1
  begin
    rollback tran qelsp_createPRBA
    return -30000
  end

  -- Insert parent link, if specified
  if @parent_cid <> ''
  begin
    exec @r = qelsp_insertparentlink @parent_cid, @parent_id, 'PRBA', @id
    if @r < 0
      begin
        rollback tran qelsp_createPRBA
        return @r
      end
    -- Send create notification
    declare @link_type varchar(4), @parent_cno smallint
    select @link_type = link_type, @parent_cno = cno from link, obj_class
      where src_cid = @parent_cid and src_id = @parent_id and dst_cid = 'PRBA' and dst_id = @id
        and cid = src_cid
    declare @cno int
    select @cno=cno from obj_class where cid='PRBA'
    exec qelsp_notifyObjectCreated 22, @cno, @id, @name, @parent_cno, @parent_id, @link_type
  end

  -- Call method(s) that are marked as flag_called_on_obj_create in obj_method
  -- init(100): 'Initialise the probe'
  raiserror('qelsp_createPRBA: calling method _init cid=%s, id=%d', 0, 1, 'PRBA', @id)
  exec @r=_init PRBA, @id
  if @r<0
  begin
    rollback tran qelsp_createPRBA
    return @r
  end

  -- Any automatically created children are created here
  declare @child_id ObjID
  exec @child_id = qelsp_createPRMX '', 'PRBA', @id
  if @child_id < 0
  begin
    raiserror('Could not create automatic instance of class ''PRMX'' under object of class ''PRBA''', 11, 1)
    rollback tran qelsp_createPRBA
    return @child_id
  end

  -- Finish up transaction
  if @tcount = 0
    commit tran qelsp_createPRBA
  return @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- delete_PRBA
print 'Creating procedure delete_PRBA'
go

if exists (select * from sysobjects where name = 'delete_PRBA' and type = 'P')
  drop procedure delete_PRBA
go

create procedure delete_PRBA
  @id           ObjID,
  @delete_level smallint = 0,
  @verbose      tinyint = 0
as
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran delete_PRBA
  else
    save tran delete_PRBA

  if @verbose = 1
  begin
    declare @spaces varchar(80)
    select @spaces=space(@@nestlevel+1)
    raiserror('%sdelete_PRBA %d, %d', 0, 1, @spaces, @id, @delete_level)
  end

  declare @result int
  exec @result = delete_obj 'PRBA', @id
  if @result < 0
  begin
    rollback tran delete_PRBA
    return @result
  end

  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method
  -- cleanup(101): 'Clean up'
  raiserror('delete_PRBA: calling method _cleanup cid=%s, id=%d', 0, 1, 'PRBA', @id)
  exec @result=_cleanup PRBA, @id
  if @result<0
  begin
    rollback tran delete_PRBA
    return @result
  end

  -- Delete the attribute row as flag_physically_delete is set in obj_class
  delete PRBA_A where id = @id

  if @tcount = 0
    commit tran delete_PRBA
  return @result
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_viewPRBA
print 'Creating procedure qelsp_viewPRBA'
go

if exists (select * from sysobjects where name = 'qelsp_viewPRBA' and type = 'P')
  drop procedure qelsp_viewPRBA
go

-- View procedure for PRBA(cid=PRBA)
-- The standard class columns are selected, followed by the PRBA-specific ones
create procedure qelsp_viewPRBA
  @id ObjID
as
  -- raiserror('qelsp_viewPRBA @id=%d', 0, 1, @id)

  -- Check for null _ChildEventMatrixID/_ExceptionMatrixID since PRBA derives from MNO2
  IF EXISTS (SELECT * FROM PRBA_V WHERE id = @id AND (_ChildEventMatrixID IS NULL OR _ExceptionMatrixID IS NULL))
  BEGIN
    EXEC qelsp_checkobjmatrices 'PRBA', @id
  END

  select
    -- standard class columns
    v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,
    v._Path,
    v._ChildEventMatrixID,
    v._ExceptionMatrix,
    v._Priority,
    v._State,
    v._Internal,
    v._OwnerCID,
    v._OwnerID,
    v._AVeryLongAttributeNameForConstraints,
    v._Unviewed
  from PRBA_V v
  where id = @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_joinedviewPRBA
print 'Creating procedure qelsp_joinedviewPRBA'
go

if exists (select * from sysobjects where name = 'qelsp_joinedviewPRBA' and type = 'P')
  drop procedure qelsp_joinedviewPRBA
go

-- Joined-view procedure for PRBA(cid=PRBA)
-- This procedure provides a standard way to join the class view with another
-- set of tables/views.
create procedure qelsp_joinedviewPRBA
  @initial_columns  varchar(255), -- Comma-separated list of columns from joined tables to be selected
                                  -- These are selected before the view's columns.
                                  -- Can be null or empty string.
  @joined_tables    varchar(255), -- Comma-separated list of tables to join to view.
                                  -- The view name should *not* be in this list.
                                  -- Can be null or empty string.
  @where_clause     varchar(255)  -- Where clause for the join.  The view name has a shorthand of 'v' and.
                                  -- and reference to view attributes must be prefixed with 'v._'.
as
  -- raiserror('qelsp_joinedviewPRBA', 0, 1)
  -- raiserror('  @initial_columns=''%s''', 0, 1, @initial_columns)
  -- raiserror('  @joined_tables=''%s''', 0, 1, @joined_tables)
  -- raiserror('  @where_clause=''%s''', 0, 1, @where_clause)
  -- Make sure that the initial column list, if specified, ends with a comma
  if @initial_columns <> null and substring(@initial_columns, len(@initial_columns), 1) <> ','
    select @initial_columns = @initial_columns + ','
  -- Make sure that the additional table list, if specified, starts with a comma
  if @joined_tables <> null and substring(@joined_tables, 1, 1) <> ','
    select @joined_tables = ',' + @joined_tables
  exec('select ' + 
       @initial_columns + 
       'v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,' +
       'v._Path,' +
       'v._ChildEventMatrixID,' +
       'v._ExceptionMatrix,' +
       'v._Priority,' +
       'v._State,' +
       'v._Internal,' +
       'v._OwnerCID,' +
       'v._OwnerID,' +
       'v._AVeryLongAttributeNameForConstraints,' +
       'v._Unviewed' +
       ' from PRBA_V v' + @joined_tables +
       ' where ' + @where_clause
      )
go

print 'Creating stored procedures'
go

------------------------------------------------------------------------------------------------------------------------------------
-- alloc_EXCH
print 'Creating procedure alloc_EXCH'
go

if exists (select * from sysobjects where name = 'alloc_EXCH' and type = 'P')
  drop procedure alloc_EXCH
go

create procedure alloc_EXCH
  @count    int=1
as
  begin tran alloc_EXCH
  declare @i int
  select @i=0
  while @i<@count
  begin
    declare @last_id ObjID
    update EXCH_ID set last_id=last_id+1
    if @i=0
      select @last_id=last_id from EXCH_ID
    select @i=@i+1
  end
  commit tran alloc_EXCH

  return @last_id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_createEXCH
print 'Creating procedure qelsp_createEXCH'
go

if exists (select * from sysobjects where name = 'qelsp_createEXCH' and type = 'P')
  drop procedure qelsp_createEXCH
go

create procedure qelsp_createEXCH
  @name                          ObjName,
  @parent_cid                    ClassID = '',
  @parent_id                     ObjID = 0,
  @Code                          int = NULL
as
-- raiserror('qelsp_createEXCH ''%s'', ''%s'', %d', 0, 1, @name, @parent_cid, @parent_id)

  -- Standard transaction logic
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran qelsp_createEXCH
  else
    save tran qelsp_createEXCH

  -- Allocate an id for the new object
  declare @id ObjID
  exec @id = alloc_EXCH
  if @id = 0
  begin
    rollback tran qelsp_createEXCH
    return @id
  end

  declare @r int

  -- Insert class record
  insert Exch_C
  (
    id,
    name
  )
  select
    @id,
    @name
  if @@rowcount <> 1
  begin
    rollback tran qelsp_createEXCH
    return -30000
  end
 
  -- Insert attribute vector
  declare @id_str varchar(9)
  select @id_str = convert(varchar(9), @id)
  insert Exch_A
  (
    id,
    _Code
  )
  select
    @id,
    @Code

  if @@rowcount <> 1
  begin
    rollback tran qelsp_createEXCH
    return -30000
  end

  -- Insert parent link, if specified
  if @parent_cid <> ''
  begin
    exec @r = qelsp_insertparentlink @parent_cid, @parent_id, 'EXCH', @id
    if @r < 0
      begin
        rollback tran qelsp_createEXCH
        return @r
      end
    -- Send create notification
    declare @link_type varchar(4), @parent_cno smallint
    select @link_type = link_type, @parent_cno = cno from link, obj_class
      where src_cid = @parent_cid and src_id = @parent_id and dst_cid = 'EXCH' and dst_id = @id
        and cid = src_cid
    declare @cno int
    select @cno=cno from obj_class where cid='EXCH'
    exec qelsp_notifyObjectCreated 22, @cno, @id, @name, @parent_cno, @parent_id, @link_type
  end

  -- Call method(s) that are marked as flag_called_on_obj_create in obj_method

  -- Any automatically created children are created here
  declare @child_id ObjID

  -- Finish up transaction
  if @tcount = 0
    commit tran qelsp_createEXCH
  return @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- delete_EXCH
print 'Creating procedure delete_EXCH'
go

if exists (select * from sysobjects where name = 'delete_EXCH' and type = 'P')
  drop procedure delete_EXCH
go

create procedure delete_EXCH
  @id           ObjID,
  @delete_level smallint = 0,
  @verbose      tinyint = 0
as
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran delete_EXCH
  else
    save tran delete_EXCH

  if @verbose = 1
  begin
    declare @spaces varchar(80)
    select @spaces=space(@@nestlevel+1)
    raiserror('%sdelete_EXCH %d, %d', 0, 1, @spaces, @id, @delete_level)
  end

  declare @result int
  exec @result = delete_obj 'EXCH', @id
  if @result < 0
  begin
    rollback tran delete_EXCH
    return @result
  end

  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method

  if @tcount = 0
    commit tran delete_EXCH
  return @result
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_viewEXCH
print 'Creating procedure qelsp_viewEXCH'
go

if exists (select * from sysobjects where name = 'qelsp_viewEXCH' and type = 'P')
  drop procedure qelsp_viewEXCH
go

-- View procedure for Exch(cid=EXCH)
-- The standard class columns are selected, followed by the Exch-specific ones
create procedure qelsp_viewEXCH
  @id ObjID
as
  -- raiserror('qelsp_viewEXCH @id=%d', 0, 1, @id)
  select
    -- standard class columns
    v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,
    v._Code
  from Exch_V v
  where id = @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_joinedviewEXCH
print 'Creating procedure qelsp_joinedviewEXCH'
go

if exists (select * from sysobjects where name = 'qelsp_joinedviewEXCH' and type = 'P')
  drop procedure qelsp_joinedviewEXCH
go

-- Joined-view procedure for Exch(cid=EXCH)
-- This procedure provides a standard way to join the class view with another
-- set of tables/views.
create procedure qelsp_joinedviewEXCH
  @initial_columns  varchar(255), -- Comma-separated list of columns from joined tables to be selected
                                  -- These are selected before the view's columns.
                                  -- Can be null or empty string.
  @joined_tables    varchar(255), -- Comma-separated list of tables to join to view.
                                  -- The view name should *not* be in this list.
                                  -- Can be null or empty string.
  @where_clause     varchar(255)  -- Where clause for the join.  The view name has a shorthand of 'v' and.
                                  -- and reference to view attributes must be prefixed with 'v._'.
as
  -- raiserror('qelsp_joinedviewEXCH', 0, 1)
  -- raiserror('  @initial_columns=''%s''', 0, 1, @initial_columns)
  -- raiserror('  @joined_tables=''%s''', 0, 1, @joined_tables)
  -- raiserror('  @where_clause=''%s''', 0, 1, @where_clause)
  -- Make sure that the initial column list, if specified, ends with a comma
  if @initial_columns <> null and substring(@initial_columns, len(@initial_columns), 1) <> ','
    select @initial_columns = @initial_columns + ','
  -- Make sure that the additional table list, if specified, starts with a comma
  if @joined_tables <> null and substring(@joined_tables, 1, 1) <> ','
    select @joined_tables = ',' + @joined_tables
  exec('select ' + 
       @initial_columns + 
       'v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,' +
       'v._Code' +
       ' from Exch_V v' + @joined_tables +
       ' where ' + @where_clause
      )
go

print 'Creating stored procedures'
go

------------------------------------------------------------------------------------------------------------------------------------
-- alloc_HOST
print 'Creating procedure alloc_HOST'
go

if exists (select * from sysobjects where name = 'alloc_HOST' and type = 'P')
  drop procedure alloc_HOST
go

create procedure alloc_HOST
  @count    int=1
as
  begin tran alloc_HOST
  declare @i int
  select @i=0
  while @i<@count
  begin
    declare @last_id ObjID
    update HOST_ID set last_id=last_id+1
    if @i=0
      select @last_id=last_id from HOST_ID
    select @i=@i+1
  end
  commit tran alloc_HOST

  return @last_id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_createHOST
print 'Creating procedure qelsp_createHOST'
go

if exists (select * from sysobjects where name = 'qelsp_createHOST' and type = 'P')
  drop procedure qelsp_createHOST
go

create procedure qelsp_createHOST
  @name                          ObjName,
  @parent_cid                    ClassID = '',
  @parent_id                     ObjID = 0,
  @Desc                          varchar(255) = NULL,
  @Total                         int = NULL,
  @Secret                        varchar(16) = NULL,
  @RegisteredFiles               int = NULL,
  @UnregisteredFiles             int = NULL,
  @UnavailableFiles              int = NULL
as
-- raiserror('qelsp_createHOST ''%s'', ''%s'', %d', 0, 1, @name, @parent_cid, @parent_id)

  -- Standard transaction logic
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran qelsp_createHOST
  else
    save tran qelsp_createHOST

  -- Allocate an id for the new object
  declare @id ObjID
  exec @id = alloc_HOST
  if @id = 0
  begin
    rollback tran qelsp_createHOST
    return @id
  end

  declare @r int

  declare @id_str varchar(9)
  select @id_str = convert(varchar(9), @id)
  -- Insert class record
  insert Host_C
  (
    id,
    name,
    description,
    _Label,
    _Total,
    _Secret,
    _RegisteredFiles,
    _UnregisteredFiles,
    _UnavailableFiles
  )
  select
    @id,
    @name,
    @Desc,
    'HOSTHOST-' + @id_str + '/main',
    @Total,
    @Secret,
    @RegisteredFiles,
    @UnregisteredFiles,
    @UnavailableFiles

  if @@rowcount <> 1
  begin
    rollback tran qelsp_createHOST
    return -30000
  end

  -- Insert parent link, if specified
  if @parent_cid <> ''
  begin
    exec @r = qelsp_insertparentlink @parent_cid, @parent_id, 'HOST', @id
    if @r < 0
      begin
        rollback tran qelsp_createHOST
        return @r
      end
    -- Send create notification
    declare @link_type varchar(4), @parent_cno smallint
    select @link_type = link_type, @parent_cno = cno from link, obj_class
      where src_cid = @parent_cid and src_id = @parent_id and dst_cid = 'HOST' and dst_id = @id
        and cid = src_cid
    declare @cno int
    select @cno=cno from obj_class where cid='HOST'
    exec qelsp_notifyObjectCreated 22, @cno, @id, @name, @parent_cno, @parent_id, @link_type
  end

  -- Call method(s) that are marked as flag_called_on_obj_create in obj_method

  -- Any automatically created children are created here
  declare @child_id ObjID

  -- Finish up transaction
  if @tcount = 0
    commit tran qelsp_createHOST
  return @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- delete_HOST
print 'Creating procedure delete_HOST'
go

if exists (select * from sysobjects where name = 'delete_HOST' and type = 'P')
  drop procedure delete_HOST
go

create procedure delete_HOST
  @id           ObjID,
  @delete_level smallint = 0,
  @verbose      tinyint = 0
as
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran delete_HOST
  else
    save tran delete_HOST

  if @verbose = 1
  begin
    declare @spaces varchar(80)
    select @spaces=space(@@nestlevel+1)
    raiserror('%sdelete_HOST %d, %d', 0, 1, @spaces, @id, @delete_level)
  end

  declare @result int
  exec @result = delete_obj 'HOST', @id
  if @result < 0
  begin
    rollback tran delete_HOST
    return @result
  end

  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method

  if @tcount = 0
    commit tran delete_HOST
  return @result
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_viewHOST
print 'Creating procedure qelsp_viewHOST'
go

if exists (select * from sysobjects where name = 'qelsp_viewHOST' and type = 'P')
  drop procedure qelsp_viewHOST
go

-- View procedure for Host(cid=HOST)
-- The standard class columns are selected, followed by the Host-specific ones
create procedure qelsp_viewHOST
  @id ObjID
as
  -- raiserror('qelsp_viewHOST @id=%d', 0, 1, @id)
  select
    -- standard class columns
    v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,
    v._Desc,
    v._Label,
    v._Total,
    v.LBlob,
    v._Blob,
    v._Secret,
    v._RegisteredFiles,
    v._UnregisteredFiles,
    v._UnavailableFiles
  from Host_V v
  where id = @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_joinedviewHOST
print 'Creating procedure qelsp_joinedviewHOST'
go

if exists (select * from sysobjects where name = 'qelsp_joinedviewHOST' and type = 'P')
  drop procedure qelsp_joinedviewHOST
go

-- Joined-view procedure for Host(cid=HOST)
-- This procedure provides a standard way to join the class view with another
-- set of tables/views.
create procedure qelsp_joinedviewHOST
  @initial_columns  varchar(255), -- Comma-separated list of columns from joined tables to be selected
                                  -- These are selected before the view's columns.
                                  -- Can be null or empty string.
  @joined_tables    varchar(255), -- Comma-separated list of tables to join to view.
                                  -- The view name should *not* be in this list.
                                  -- Can be null or empty string.
  @where_clause     varchar(255)  -- Where clause for the join.  The view name has a shorthand of 'v' and.
                                  -- and reference to view attributes must be prefixed with 'v._'.
as
  -- raiserror('qelsp_joinedviewHOST', 0, 1)
  -- raiserror('  @initial_columns=''%s''', 0, 1, @initial_columns)
  -- raiserror('  @joined_tables=''%s''', 0, 1, @joined_tables)
  -- raiserror('  @where_clause=''%s''', 0, 1, @where_clause)
  -- Make sure that the initial column list, if specified, ends with a comma
  if @initial_columns <> null and substring(@initial_columns, len(@initial_columns), 1) <> ','
    select @initial_columns = @initial_columns + ','
  -- Make sure that the additional table list, if specified, starts with a comma
  if @joined_tables <> null and substring(@joined_tables, 1, 1) <> ','
    select @joined_tables = ',' + @joined_tables
  exec('select ' + 
       @initial_columns + 
       'v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,' +
       'v._Desc,' +
       'v._Label,' +
       'v._Total,' +
       'v.LBlob,' +
       'v._Blob,' +
       'v._Secret,' +
       'v._RegisteredFiles,' +
       'v._UnregisteredFiles,' +
       'v._UnavailableFiles' +
       ' from Host_V v' + @joined_tables +
       ' where ' + @where_clause
      )
go

print 'Creating stored procedures'
go

------------------------------------------------------------------------------------------------------------------------------------
-- alloc_PRST
print 'Creating procedure alloc_PRST'
go

if exists (select * from sysobjects where name = 'alloc_PRST' and type = 'P')
  drop procedure alloc_PRST
go

create procedure alloc_PRST
  @count    int=1
as
  begin tran alloc_PRST
  declare @i int
  select @i=0
  while @i<@count
  begin
    declare @last_id ObjID
    update PRST_ID set last_id=last_id+1
    if @i=0
      select @last_id=last_id from PRST_ID
    select @i=@i+1
  end
  commit tran alloc_PRST

  return @last_id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_createPRST
print 'Creating procedure qelsp_createPRST'
go

if exists (select * from sysobjects where name = 'qelsp_createPRST' and type = 'P')
  drop procedure qelsp_createPRST
go

create procedure qelsp_createPRST
  @name                          ObjName,
  @parent_cid                    ClassID = '',
  @parent_id                     ObjID = 0,
  @Started                       datetime = NULL,
  @Title                         varchar(255) = NULL
as
-- raiserror('qelsp_createPRST ''%s'', ''%s'', %d', 0, 1, @name, @parent_cid, @parent_id)

  -- check for null date/time parameters
  if @Started = NULL
    select @Started = getdate()

  -- Standard transaction logic
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran qelsp_createPRST
  else
    save tran qelsp_createPRST

  -- Allocate an id for the new object
  declare @id ObjID
  exec @id = alloc_PRST
  if @id = 0
  begin
    rollback tran qelsp_createPRST
    return @id
  end

  declare @r int

  -- Insert class record
  insert PRST_C
  (
    id,
    name
  )
  select
    @id,
    @name
  if @@rowcount <> 1
  begin
    rollback tran qelsp_createPRST
    return -30000
  end
 
  -- Insert attribute vector
  declare @id_str varchar(9)
  select @id_str = convert(varchar(9), @id)
  insert PRST_A
  (
    id,
    _Started,
    _Title,
    _ParentCID,
    _ParentID
  )
  select
    @id,
    @Started,
    @Title,
    @parent_cid,
    @parent_id

  if @@rowcount <> 1
  begin
    rollback tran qelsp_createPRST
    return -30000
  end

  -- Call method(s) that are marked as flag_called_on_obj_create in obj_method

  -- Any automatically created children are created here
  declare @child_id ObjID

  -- Finish up transaction
  if @tcount = 0
    commit tran qelsp_createPRST
  return @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- delete_PRST
print 'Creating procedure delete_PRST'
go

if exists (select * from sysobjects where name = 'delete_PRST' and type = 'P')
  drop procedure delete_PRST
go

create procedure delete_PRST
  @id           ObjID,
  @delete_level smallint = 0,
  @verbose      tinyint = 0
as
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran delete_PRST
  else
    save tran delete_PRST

  if @verbose = 1
  begin
    declare @spaces varchar(80)
    select @spaces=space(@@nestlevel+1)
    raiserror('%sdelete_PRST %d, %d', 0, 1, @spaces, @id, @delete_level)
  end

  declare @result int
  exec @result = delete_obj 'PRST', @id
  if @result < 0
  begin
    rollback tran delete_PRST
    return @result
  end

  -- Update deleted flag on directly contained object
  update PRST_V set deleted = 1 where id = @id

  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method

  if @tcount = 0
    commit tran delete_PRST
  return @result
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_viewPRST
print 'Creating procedure qelsp_viewPRST'
go

if exists (select * from sysobjects where name = 'qelsp_viewPRST' and type = 'P')
  drop procedure qelsp_viewPRST
go

-- View procedure for PRST(cid=PRST)
-- The standard class columns are selected, followed by the PRST-specific ones
create procedure qelsp_viewPRST
  @id ObjID
as
  -- raiserror('qelsp_viewPRST @id=%d', 0, 1, @id)

  -- Check for null _ChildEventMatrixID/_ExceptionMatrixID since PRST derives from MNO2
  IF EXISTS (SELECT * FROM PRST_V WHERE id = @id AND (_ChildEventMatrixID IS NULL OR _ExceptionMatrixID IS NULL))
  BEGIN
    EXEC qelsp_checkobjmatrices 'PRST', @id
  END

  select
    -- standard class columns
    v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,
    v._Started,
    v._Title
  from PRST_V v
  where id = @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_joinedviewPRST
print 'Creating procedure qelsp_joinedviewPRST'
go

if exists (select * from sysobjects where name = 'qelsp_joinedviewPRST' and type = 'P')
  drop procedure qelsp_joinedviewPRST
go

-- Joined-view procedure for PRST(cid=PRST)
-- This procedure provides a standard way to join the class view with another
-- set of tables/views.
create procedure qelsp_joinedviewPRST
  @initial_columns  varchar(255), -- Comma-separated list of columns from joined tables to be selected
                                  -- These are selected before the view's columns.
                                  -- Can be null or empty string.
  @joined_tables    varchar(255), -- Comma-separated list of tables to join to view.
                                  -- The view name should *not* be in this list.
                                  -- Can be null or empty string.
  @where_clause     varchar(255)  -- Where clause for the join.  The view name has a shorthand of 'v' and.
                                  -- and reference to view attributes must be prefixed with 'v._'.
as
  -- raiserror('qelsp_joinedviewPRST', 0, 1)
  -- raiserror('  @initial_columns=''%s''', 0, 1, @initial_columns)
  -- raiserror('  @joined_tables=''%s''', 0, 1, @joined_tables)
  -- raiserror('  @where_clause=''%s''', 0, 1, @where_clause)
  -- Make sure that the initial column list, if specified, ends with a comma
  if @initial_columns <> null and substring(@initial_columns, len(@initial_columns), 1) <> ','
    select @initial_columns = @initial_columns + ','
  -- Make sure that the additional table list, if specified, starts with a comma
  if @joined_tables <> null and substring(@joined_tables, 1, 1) <> ','
    select @joined_tables = ',' + @joined_tables
  exec('select ' + 
       @initial_columns + 
       'v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted,' +
       'v._Started,' +
       'v._Title' +
       ' from PRST_V v' + @joined_tables +
       ' where ' + @where_clause
      )
go

print 'Creating stored procedures'
go

------------------------------------------------------------------------------------------------------------------------------------
-- alloc_PRMX
print 'Creating procedure alloc_PRMX'
go

if exists (select * from sysobjects where name = 'alloc_PRMX' and type = 'P')
  drop procedure alloc_PRMX
go

create procedure alloc_PRMX
  @count    int=1
as
  begin tran alloc_PRMX
  declare @i int
  select @i=0
  while @i<@count
  begin
    declare @last_id ObjID
    update PRMX_ID set last_id=last_id+1
    if @i=0
      select @last_id=last_id from PRMX_ID
    select @i=@i+1
  end
  commit tran alloc_PRMX

  return @last_id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_createPRMX
print 'Creating procedure qelsp_createPRMX'
go

if exists (select * from sysobjects where name = 'qelsp_createPRMX' and type = 'P')
  drop procedure qelsp_createPRMX
go

create procedure qelsp_createPRMX
  @name                          ObjName,
  @parent_cid                    ClassID = '',
  @parent_id                     ObjID = 0
as
-- raiserror('qelsp_createPRMX ''%s'', ''%s'', %d', 0, 1, @name, @parent_cid, @parent_id)

  -- Standard transaction logic
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran qelsp_createPRMX
  else
    save tran qelsp_createPRMX

  -- Allocate an id for the new object
  declare @id ObjID
  exec @id = alloc_PRMX
  if @id = 0
  begin
    rollback tran qelsp_createPRMX
    return @id
  end

  declare @r int

  -- Insert class record
  insert PRMX_C
  (
    id,
    name
  )
  select
    @id,
    @name
  if @@rowcount <> 1
  begin
    rollback tran qelsp_createPRMX
    return -30000
  end
 
  -- Insert parent link, if specified
  if @parent_cid <> ''
  begin
    exec @r = qelsp_insertparentlink @parent_cid, @parent_id, 'PRMX', @id
    if @r < 0
      begin
        rollback tran qelsp_createPRMX
        return @r
      end
    -- Send create notification
    declare @link_type varchar(4), @parent_cno smallint
    select @link_type = link_type, @parent_cno = cno from link, obj_class
      where src_cid = @parent_cid and src_id = @parent_id and dst_cid = 'PRMX' and dst_id = @id
        and cid = src_cid
    declare @cno int
    select @cno=cno from obj_class where cid='PRMX'
    exec qelsp_notifyObjectCreated 22, @cno, @id, @name, @parent_cno, @parent_id, @link_type
  end

  -- Call method(s) that are marked as flag_called_on_obj_create in obj_method

  -- Any automatically created children are created here
  declare @child_id ObjID

  -- Finish up transaction
  if @tcount = 0
    commit tran qelsp_createPRMX
  return @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- delete_PRMX
print 'Creating procedure delete_PRMX'
go

if exists (select * from sysobjects where name = 'delete_PRMX' and type = 'P')
  drop procedure delete_PRMX
go

create procedure delete_PRMX
  @id           ObjID,
  @delete_level smallint = 0,
  @verbose      tinyint = 0
as
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran delete_PRMX
  else
    save tran delete_PRMX

  if @verbose = 1
  begin
    declare @spaces varchar(80)
    select @spaces=space(@@nestlevel+1)
    raiserror('%sdelete_PRMX %d, %d', 0, 1, @spaces, @id, @delete_level)
  end

  declare @result int
  exec @result = delete_obj 'PRMX', @id
  if @result < 0
  begin
    rollback tran delete_PRMX
    return @result
  end

  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method

  if @tcount = 0
    commit tran delete_PRMX
  return @result
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_viewPRMX
print 'Creating procedure qelsp_viewPRMX'
go

if exists (select * from sysobjects where name = 'qelsp_viewPRMX' and type = 'P')
  drop procedure qelsp_viewPRMX
go

-- View procedure for PRMX(cid=PRMX)
-- The standard class columns are selected, followed by the PRMX-specific ones
create procedure qelsp_viewPRMX
  @id ObjID
as
  -- raiserror('qelsp_viewPRMX @id=%d', 0, 1, @id)
  select
    -- standard class columns
    v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted  -- PRMX has no attributes
  from PRMX_V v
  where id = @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_joinedviewPRMX
print 'Creating procedure qelsp_joinedviewPRMX'
go

if exists (select * from sysobjects where name = 'qelsp_joinedviewPRMX' and type = 'P')
  drop procedure qelsp_joinedviewPRMX
go

-- Joined-view procedure for PRMX(cid=PRMX)
-- This procedure provides a standard way to join the class view with another
-- set of tables/views.
create procedure qelsp_joinedviewPRMX
  @initial_columns  varchar(255), -- Comma-separated list of columns from joined tables to be selected
                                  -- These are selected before the view's columns.
                                  -- Can be null or empty string.
  @joined_tables    varchar(255), -- Comma-separated list of tables to join to view.
                                  -- The view name should *not* be in this list.
                                  -- Can be null or empty string.
  @where_clause     varchar(255)  -- Where clause for the join.  The view name has a shorthand of 'v' and.
                                  -- and reference to view attributes must be prefixed with 'v._'.
as
  -- raiserror('qelsp_joinedviewPRMX', 0, 1)
  -- raiserror('  @initial_columns=''%s''', 0, 1, @initial_columns)
  -- raiserror('  @joined_tables=''%s''', 0, 1, @joined_tables)
  -- raiserror('  @where_clause=''%s''', 0, 1, @where_clause)
  -- Make sure that the initial column list, if specified, ends with a comma
  if @initial_columns <> null and substring(@initial_columns, len(@initial_columns), 1) <> ','
    select @initial_columns = @initial_columns + ','
  -- Make sure that the additional table list, if specified, starts with a comma
  if @joined_tables <> null and substring(@joined_tables, 1, 1) <> ','
    select @joined_tables = ',' + @joined_tables
  exec('select ' + 
       @initial_columns + 
       'v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted' +
       ' from PRMX_V v' + @joined_tables +
       ' where ' + @where_clause
      )
go

print 'Creating stored procedures'
go

print 'Creating stored procedures'
go

------------------------------------------------------------------------------------------------------------------------------------
-- alloc_MNO2
print 'Creating procedure alloc_MNO2'
go

if exists (select * from sysobjects where name = 'alloc_MNO2' and type = 'P')
  drop procedure alloc_MNO2
go

create procedure alloc_MNO2
  @count    int=1
as
  begin tran alloc_MNO2
  declare @i int
  select @i=0
  while @i<@count
  begin
    declare @last_id ObjID
    update MNO2_ID set last_id=last_id+1
    if @i=0
      select @last_id=last_id from MNO2_ID
    select @i=@i+1
  end
  commit tran alloc_MNO2

  return @last_id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_createMNO2
print 'Creating procedure qelsp_createMNO2'
go

if exists (select * from sysobjects where name = 'qelsp_createMNO2' and type = 'P')
  drop procedure qelsp_createMNO2
go

create procedure qelsp_createMNO2
  @name                          ObjName,
  @parent_cid                    ClassID = '',
  @parent_id                     ObjID = 0
as
-- raiserror('qelsp_createMNO2 ''%s'', ''%s'', %d', 0, 1, @name, @parent_cid, @parent_id)

  -- Standard transaction logic
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran qelsp_createMNO2
  else
    save tran qelsp_createMNO2

  -- Allocate an id for the new object
  declare @id ObjID
  exec @id = alloc_MNO2
  if @id = 0
  begin
    rollback tran qelsp_createMNO2
    return @id
  end

  declare @r int

  -- Insert class record
  insert MNO2_C
  (
    id,
    name
  )
  select
    @id,
    @name
  if @@rowcount <> 1
  begin
    rollback tran qelsp_createMNO2
    return -30000
  end
 
  -- Insert parent link, if specified
  if @parent_cid <> ''
  begin
    exec @r = qelsp_insertparentlink @parent_cid, @parent_id, 'MNO2', @id
    if @r < 0
      begin
        rollback tran qelsp_createMNO2
        return @r
      end
    -- Send create notification
    declare @link_type varchar(4), @parent_cno smallint
    select @link_type = link_type, @parent_cno = cno from link, obj_class
      where src_cid = @parent_cid and src_id = @parent_id and dst_cid = 'MNO2' and dst_id = @id
        and cid = src_cid
    declare @cno int
    select @cno=cno from obj_class where cid='MNO2'
    exec qelsp_notifyObjectCreated 22, @cno, @id, @name, @parent_cno, @parent_id, @link_type
  end

  -- Call method(s) that are marked as flag_called_on_obj_create in obj_method

  -- Any automatically created children are created here
  declare @child_id ObjID

  -- Finish up transaction
  if @tcount = 0
    commit tran qelsp_createMNO2
  return @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- delete_MNO2
print 'Creating procedure delete_MNO2'
go

if exists (select * from sysobjects where name = 'delete_MNO2' and type = 'P')
  drop procedure delete_MNO2
go

create procedure delete_MNO2
  @id           ObjID,
  @delete_level smallint = 0,
  @verbose      tinyint = 0
as
  declare @tcount int
  select @tcount = @@trancount
  if @tcount = 0
    begin tran delete_MNO2
  else
    save tran delete_MNO2

  if @verbose = 1
  begin
    declare @spaces varchar(80)
    select @spaces=space(@@nestlevel+1)
    raiserror('%sdelete_MNO2 %d, %d', 0, 1, @spaces, @id, @delete_level)
  end

  declare @result int
  exec @result = delete_obj 'MNO2', @id
  if @result < 0
  begin
    rollback tran delete_MNO2
    return @result
  end

  -- Call method(s) that are marked as flag_called_on_obj_delete in obj_method

  if @tcount = 0
    commit tran delete_MNO2
  return @result
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_viewMNO2
print 'Creating procedure qelsp_viewMNO2'
go

if exists (select * from sysobjects where name = 'qelsp_viewMNO2' and type = 'P')
  drop procedure qelsp_viewMNO2
go

-- View procedure for MNO2(cid=MNO2)
-- The standard class columns are selected, followed by the MNO2-specific ones
create procedure qelsp_viewMNO2
  @id ObjID
as
  -- raiserror('qelsp_viewMNO2 @id=%d', 0, 1, @id)
  select
    -- standard class columns
    v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted  -- MNO2 has no attributes
  from MNO2_V v
  where id = @id
go

------------------------------------------------------------------------------------------------------------------------------------
-- qelsp_joinedviewMNO2
print 'Creating procedure qelsp_joinedviewMNO2'
go

if exists (select * from sysobjects where name = 'qelsp_joinedviewMNO2' and type = 'P')
  drop procedure qelsp_joinedviewMNO2
go

-- Joined-view procedure for MNO2(cid=MNO2)
-- This procedure provides a standard way to join the class view with another
-- set of tables/views.
create procedure qelsp_joinedviewMNO2
  @initial_columns  varchar(255), -- Comma-separated list of columns from joined tables to be selected
                                  -- These are selected before the view's columns.
                                  -- Can be null or empty string.
  @joined_tables    varchar(255), -- Comma-separated list of tables to join to view.
                                  -- The view name should *not* be in this list.
                                  -- Can be null or empty string.
  @where_clause     varchar(255)  -- Where clause for the join.  The view name has a shorthand of 'v' and.
                                  -- and reference to view attributes must be prefixed with 'v._'.
as
  -- raiserror('qelsp_joinedviewMNO2', 0, 1)
  -- raiserror('  @initial_columns=''%s''', 0, 1, @initial_columns)
  -- raiserror('  @joined_tables=''%s''', 0, 1, @joined_tables)
  -- raiserror('  @where_clause=''%s''', 0, 1, @where_clause)
  -- Make sure that the initial column list, if specified, ends with a comma
  if @initial_columns <> null and substring(@initial_columns, len(@initial_columns), 1) <> ','
    select @initial_columns = @initial_columns + ','
  -- Make sure that the additional table list, if specified, starts with a comma
  if @joined_tables <> null and substring(@joined_tables, 1, 1) <> ','
    select @joined_tables = ',' + @joined_tables
  exec('select ' + 
       @initial_columns + 
       'v.id, v.name, v.revision, v.nchild, v.description, v.ctime, v.mtime, v.userid, v.deleted' +
       ' from MNO2_V v' + @joined_tables +
       ' where ' + @where_clause
      )
go

print 'Creating stored procedures'
go

