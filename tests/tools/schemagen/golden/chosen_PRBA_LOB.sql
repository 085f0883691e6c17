print 'Dropping tables for obj_class.cid=''PRBA'''
go
if exists (select * from sysobjects where name='PRBA_PRMX_CONT' and type='U')
  drop table PRBA_PRMX_CONT
go

if exists (select * from sysobjects where name='PRBA_EXCH_LOBL' and type='U')
  drop table PRBA_EXCH_LOBL
go

if exists (select * from sysobjects where name='PRST_PRBA_ATRC' and type='U')
  drop table PRST_PRBA_ATRC
go

if exists (select * from sysobjects where name='PRBA_A' and type='U')
  drop table PRBA_A
go

if exists (select * from sysobjects where name='PRBA_S' and type='U')
  drop table PRBA_S
go

if exists (select * from sysobjects where name='PRBA_C' and type='U')
  drop table PRBA_C
go

if exists (select * from sysobjects where name='PRBA_V' and type='V')
  drop view PRBA_V
go
if exists (select * from sysobjects where name='PRBA_V' and type='V')
  drop view PRBA_V
go

if exists (select * from sysobjects where name = 'PRBA_ID' and type = 'U')
  drop table PRBA_ID
go

if not exists (select * from sysobjects where name = 'PRBA_C' and type = 'U')
begin
  print 'Creating table PRBA_C'
  exec('
  create table PRBA_C
  (
    cid                           ClassID          CONSTRAINT PRBA_cid_CK CHECK (cid=''PRBA'')
                                                   CONSTRAINT PRBA_cid_DF DEFAULT ''PRBA'',
    id                            ObjID            CONSTRAINT PRBA_PK             PRIMARY KEY CLUSTERED,
    name                          ObjName,
    revision                      int              CONSTRAINT PRBA_revision_DF    DEFAULT 0,
    nchild                        int              CONSTRAINT PRBA_nchild_DF      DEFAULT 0,
    description                   varchar(255) null CONSTRAINT PRBA_description_DF DEFAULT NULL,
    ctime                         datetime         CONSTRAINT PRBA_ctime_DF       DEFAULT getdate(),
    mtime                         datetime         CONSTRAINT PRBA_mtime_DF       DEFAULT getdate(),
    userid                        UserID           CONSTRAINT PRBA_userid_DF      DEFAULT ''SYSADM'',
    deleted                       tinyint          CONSTRAINT PRBA_deleted_DF     DEFAULT 0
  )
  ')
  exec("
  create index iPRBA_NAME on PRBA_C(name)
  ")
  exec("
  grant delete on PRBA_C to public
  grant insert on PRBA_C to public
  grant select on PRBA_C to public
  revoke update on PRBA_C(id, ctime, userid) from public
  ")
end
go

if not exists (select * from sysobjects where name = 'PRBA_ID' and type = 'U')
begin
  print 'Creating table PRBA_ID'
  exec("
  create table PRBA_ID
  (
    last_id ObjID
  )
  ")
  exec("
  insert PRBA_ID select 0
  ")
  exec("
  revoke delete on PRBA_ID to public
  revoke insert on PRBA_ID to public
  grant select on PRBA_ID to public
  grant update on PRBA_ID to public
  ")
end
go

if not exists (select * from sysobjects where name = 'PRBA_A' and type = 'U')
begin
  print 'Creating table PRBA_A'
  
  exec('
  create table PRBA_A
  (
    id                            ObjID           CONSTRAINT PRBA_A_FK FOREIGN KEY(id) REFERENCES PRBA_C (id),
    _Path                         varchar(128) NULL        ,
    _ChildEventMatrixID           int NULL                 ,
    _ExceptionMatrix              varchar(64) NULL         ,
    _Priority                     int NULL                  CONSTRAINT PRBA_A_Priority_DF              DEFAULT 0
                                                  CONSTRAINT PRBA_A_Priority_CK              CHECK   (Priority between 0 and 9),
    _State                        int NULL                  CONSTRAINT PRBA_A_State_CK                 CHECK   (State >= 0),
    _Internal                     int NULL                 ,
    _OwnerCID                     varchar(4) NULL          ,
    _OwnerID                      int NULL                 ,
    _AVeryLongAttributeNameForConstraintsvarchar(8) NULL           CONSTRAINT PRBA_A_AVeryLongAttributeNa_DF  DEFAULT x
                                                  CONSTRAINT PRBA_A_AVeryLongAttributeNa_CK  CHECK   (len(x) > 0),
    _Unviewed                     int NULL                 
  )
  ')
  exec("
  grant select on PRBA_A to public
  ")
end
go

/*
 * Link tables where link_type=PRBA
 */

/*
 * Link tables where src_cid=PRBA
 */

-- Table PRBA_PRMX_CONT from src_cid=PRBA, dst_cid=PRMX, link_type=CONT
if not exists (select * from sysobjects where name = 'PRBA_PRMX_CONT' and type = 'U')
begin
  print 'Creating table PRBA_PRMX_CONT'
  exec("
  create table PRBA_PRMX_CONT
  (
    src_id       ObjID    CONSTRAINT PRBA_PRMX_CONT_PK PRIMARY KEY CLUSTERED(src_id, dst_id),
    dst_id       ObjID,
    ctime        datetime CONSTRAINT PRBA_PRMX_CONT_ctime_DF DEFAULT getdate(),
    deleted      tinyint  CONSTRAINT PRBA_PRMX_CONT_deleted_DF DEFAULT 0
  )
  ")
  exec("
  grant insert on PRBA_PRMX_CONT to public
  grant delete on PRBA_PRMX_CONT to public
  grant select on PRBA_PRMX_CONT to public
  grant update on PRBA_PRMX_CONT to public
  ")
end
go

-- Table PRBA_EXCH_LOBL from src_cid=PRBA, dst_cid=EXCH, link_type=LOBL
if not exists (select * from sysobjects where name = 'PRBA_EXCH_LOBL' and type = 'U')
begin
  print 'Creating table PRBA_EXCH_LOBL'
  exec("
  create table PRBA_EXCH_LOBL
  (
    src_id       ObjID    CONSTRAINT PRBA_EXCH_LOBL_PK PRIMARY KEY CLUSTERED(src_id, dst_id),
    dst_id       ObjID,
    ctime        datetime CONSTRAINT PRBA_EXCH_LOBL_ctime_DF DEFAULT getdate(),
    deleted      tinyint  CONSTRAINT PRBA_EXCH_LOBL_deleted_DF DEFAULT 0
  )
  ")
  exec("
  grant insert on PRBA_EXCH_LOBL to public
  grant delete on PRBA_EXCH_LOBL to public
  grant select on PRBA_EXCH_LOBL to public
  grant update on PRBA_EXCH_LOBL to public
  ")
end
go

/*
 * Link tables where dst_cid=PRBA
 */

-- Table PRST_PRBA_ATRC from src_cid=PRST, dst_cid=PRBA, link_type=ATRC
if not exists (select * from sysobjects where name = 'PRST_PRBA_ATRC' and type = 'U')
begin
  print 'Creating table PRST_PRBA_ATRC'
  exec("
  create table PRST_PRBA_ATRC
  (
    src_id       ObjID    CONSTRAINT PRST_PRBA_ATRC_PK PRIMARY KEY CLUSTERED(src_id, dst_id),
    dst_id       ObjID,
    ctime        datetime CONSTRAINT PRST_PRBA_ATRC_ctime_DF DEFAULT getdate(),
    deleted      tinyint  CONSTRAINT PRST_PRBA_ATRC_deleted_DF DEFAULT 0
  )
  ")
  exec("
  grant insert on PRST_PRBA_ATRC to public
  grant delete on PRST_PRBA_ATRC to public
  grant select on PRST_PRBA_ATRC to public
  grant update on PRST_PRBA_ATRC to public
  ")
end
go

print 'Creating view PRBA_V'
go

if exists (select * from sysobjects where type='V' and name='PRBA_V')
  drop view PRBA_V
go

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
create view PRBA_V as
  select o.id, o.name, o.revision, o.nchild, o.description, o.ctime, o.mtime, o.userid, o.deleted,
    _Path,
    _ChildEventMatrixID,
    _ExceptionMatrix,
    _Priority,
    _State,
    _Internal,
    _OwnerCID,
    _OwnerID,
    _AVeryLongAttributeNameForConstraints,
    _Unstored
from
  PRBA_C o,
  PRBA_A a
where
  o.id = a.id
go
if exists (select * from sysobjects where name = 'PRBA_V' and type = 'V')
begin
  exec("
  grant select on PRBA_V to public
  ")
  exec("
  grant update on PRBA_V to public
  ")
end
go

print 'Creating triggers for PRBA'
go

PRINT 'Creating trigger tD_PRBA_C'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_PRBA_C' AND type = 'TR')
  DROP TRIGGER tD_PRBA_C
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
CREATE TRIGGER tD_PRBA_C ON PRBA_C FOR DELETE
AS
  delete PRBA_A from deleted where PRBA_A.id=deleted.id
go

PRINT 'Creating trigger tD_PRBA_C'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_PRBA_C' AND type = 'TR')
  DROP TRIGGER tD_PRBA_C
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
CREATE TRIGGER tD_PRBA_C ON PRBA_C FOR DELETE
AS
  delete PRBA_A from deleted where PRBA_A.id=deleted.id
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

print 'Dropping tables for obj_class.cid=''LOB'''
go
if exists (select * from sysobjects where name='LOB_LOB_CONT' and type='U')
  drop table LOB_LOB_CONT
go

if exists (select * from sysobjects where name='LOB_HOST_LOBL' and type='U')
  drop table LOB_HOST_LOBL
go

if exists (select * from sysobjects where name='ROOT_LOB_CONT' and type='U')
  drop table ROOT_LOB_CONT
go

if exists (select * from sysobjects where name='LOB_LOB_CONT' and type='U')
  drop table LOB_LOB_CONT
go

if exists (select * from sysobjects where name='HIDE_LOB_CONT' and type='U')
  drop table HIDE_LOB_CONT
go

if exists (select * from sysobjects where name='LOB_A' and type='U')
  drop table LOB_A
go

if exists (select * from sysobjects where name='LOB_S' and type='U')
  drop table LOB_S
go

if exists (select * from sysobjects where name='LOB_C' and type='U')
  drop table LOB_C
go

if exists (select * from sysobjects where name='LOB_V' and type='V')
  drop view LOB_V
go
if exists (select * from sysobjects where name='LOB_V' and type='V')
  drop view LOB_V
go

if exists (select * from sysobjects where name = 'LOB_ID' and type = 'U')
  drop table LOB_ID
go

if not exists (select * from sysobjects where name = 'LOB_C' and type = 'U')
begin
  print 'Creating table LOB_C'
  exec('
  create table LOB_C
  (
    cid                           ClassID          CONSTRAINT LOB_cid_CK CHECK (cid=''LOB'')
                                                   CONSTRAINT LOB_cid_DF DEFAULT ''LOB'',
    id                            ObjID            CONSTRAINT LOB_PK             PRIMARY KEY CLUSTERED,
    name                          ObjName,
    revision                      int              CONSTRAINT LOB_revision_DF    DEFAULT 0,
    nchild                        int              CONSTRAINT LOB_nchild_DF      DEFAULT 0,
    description                   varchar(255) null CONSTRAINT LOB_description_DF DEFAULT NULL,
    ctime                         datetime         CONSTRAINT LOB_ctime_DF       DEFAULT getdate(),
    mtime                         datetime         CONSTRAINT LOB_mtime_DF       DEFAULT getdate(),
    userid                        UserID           CONSTRAINT LOB_userid_DF      DEFAULT ''SYSADM'',
    deleted                       tinyint          CONSTRAINT LOB_deleted_DF     DEFAULT 0
  )
  ')
  exec("
  create index iLOB_NAME on LOB_C(name)
  ")
  exec("
  grant delete on LOB_C to public
  grant insert on LOB_C to public
  grant select on LOB_C to public
  revoke update on LOB_C(id, ctime, userid) from public
  ")
end
go

if not exists (select * from sysobjects where name = 'LOB_ID' and type = 'U')
begin
  print 'Creating table LOB_ID'
  exec("
  create table LOB_ID
  (
    last_id ObjID
  )
  ")
  exec("
  insert LOB_ID select 0
  ")
  exec("
  revoke delete on LOB_ID to public
  revoke insert on LOB_ID to public
  grant select on LOB_ID to public
  grant update on LOB_ID to public
  ")
end
go

if not exists (select * from sysobjects where name = 'LOB_A' and type = 'U')
begin
  print 'Creating table LOB_A'
  
  exec('
  create table LOB_A
  (
    id                            ObjID           CONSTRAINT LOB_A_FK FOREIGN KEY(id) REFERENCES LOB_C (id),
    _Desc                         varchar(255) NULL        ,
    _Owner                        varchar(32) NULL          CONSTRAINT LOB_A_Owner_DF                  DEFAULT ''nobody'',
    _Notes                        text NULL                 CONSTRAINT LOB_A_Notes_DF                  DEFAULT null,
    _Picture                      image NULL                CONSTRAINT LOB_A_Picture_DF                DEFAULT null
  )
  ')
  exec("
  grant select on LOB_A to public
  ")
end
go

if not exists (select * from sysobjects where name = 'LOB_S' and type = 'U')
begin
  print 'Creating table LOB_S'
  exec('
  create table LOB_S
  (
    _Kind                         varchar(8) NULL           CONSTRAINT LOB_S_Kind_DF                   DEFAULT ''LOBxLOB-%''
  )
  ')
  exec('
  insert LOB_S(_Kind) select ''LOBxLOB-%''
  ')

  exec("
  revoke delete on LOB_S from public
  revoke insert on LOB_S from public
  grant select on LOB_S to public
  grant update on LOB_S to public
  ")
end
go

/*
 * Link tables where link_type=LOB
 */

/*
 * Link tables where src_cid=LOB
 */

-- Table LOB_LOB_CONT from src_cid=LOB, dst_cid=LOB, link_type=CONT
if not exists (select * from sysobjects where name = 'LOB_LOB_CONT' and type = 'U')
begin
  print 'Creating table LOB_LOB_CONT'
  exec("
  create table LOB_LOB_CONT
  (
    src_id       ObjID    CONSTRAINT LOB_LOB_CONT_PK PRIMARY KEY CLUSTERED(src_id, dst_id),
    dst_id       ObjID,
    ctime        datetime CONSTRAINT LOB_LOB_CONT_ctime_DF DEFAULT getdate(),
    deleted      tinyint  CONSTRAINT LOB_LOB_CONT_deleted_DF DEFAULT 0
  )
  ")
  exec("
  grant insert on LOB_LOB_CONT to public
  grant delete on LOB_LOB_CONT to public
  grant select on LOB_LOB_CONT to public
  grant update on LOB_LOB_CONT to public
  ")
end
go

-- Table LOB_HOST_LOBL from src_cid=LOB, dst_cid=HOST, link_type=LOBL
if not exists (select * from sysobjects where name = 'LOB_HOST_LOBL' and type = 'U')
begin
  print 'Creating table LOB_HOST_LOBL'
  exec("
  create table LOB_HOST_LOBL
  (
    src_id       ObjID    CONSTRAINT LOB_HOST_LOBL_PK PRIMARY KEY CLUSTERED(src_id, dst_id),
    dst_id       ObjID,
    ctime        datetime CONSTRAINT LOB_HOST_LOBL_ctime_DF DEFAULT getdate(),
    deleted      tinyint  CONSTRAINT LOB_HOST_LOBL_deleted_DF DEFAULT 0
  )
  ")
  exec("
  grant insert on LOB_HOST_LOBL to public
  grant delete on LOB_HOST_LOBL to public
  grant select on LOB_HOST_LOBL to public
  grant update on LOB_HOST_LOBL to public
  ")
end
go

/*
 * Link tables where dst_cid=LOB
 */

-- Table ROOT_LOB_CONT from src_cid=ROOT, dst_cid=LOB, link_type=CONT
if not exists (select * from sysobjects where name = 'ROOT_LOB_CONT' and type = 'U')
begin
  print 'Creating table ROOT_LOB_CONT'
  exec("
  create table ROOT_LOB_CONT
  (
    src_id       ObjID    CONSTRAINT ROOT_LOB_CONT_PK PRIMARY KEY CLUSTERED(src_id, dst_id),
    dst_id       ObjID,
    ctime        datetime CONSTRAINT ROOT_LOB_CONT_ctime_DF DEFAULT getdate(),
    deleted      tinyint  CONSTRAINT ROOT_LOB_CONT_deleted_DF DEFAULT 0
  )
  ")
  exec("
  grant insert on ROOT_LOB_CONT to public
  grant delete on ROOT_LOB_CONT to public
  grant select on ROOT_LOB_CONT to public
  grant update on ROOT_LOB_CONT to public
  ")
end
go

print 'Creating view LOB_V'
go

if exists (select * from sysobjects where type='V' and name='LOB_V')
  drop view LOB_V
go

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
create view LOB_V as
  select o.id, o.name, o.revision, o.nchild, o.description, o.ctime, o.mtime, o.userid, o.deleted,
    _Desc,
    _Owner,
    LNotes=datalength(_Notes),
    _Notes=convert(varchar(255),_Notes),
    LPicture=datalength(_Picture),
    _Picture=convert(varbinary(255),_Picture)
from
  LOB_C o,
  LOB_A a
where
  o.id = a.id
go
if exists (select * from sysobjects where name = 'LOB_V' and type = 'V')
begin
  exec("
  grant select on LOB_V to public
  ")
  exec("
  grant update on LOB_V to public
  ")
end
go

print 'Creating triggers for LOB'
go

PRINT 'Creating trigger tD_LOB_C'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_LOB_C' AND type = 'TR')
  DROP TRIGGER tD_LOB_C
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
CREATE TRIGGER tD_LOB_C ON LOB_C FOR DELETE
AS
  delete LOB_A from deleted where LOB_A.id=deleted.id
  delete LOBOwnedExceptions from deleted where oid=deleted.id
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

print 'Creating link table triggers'
go
print 'Creating triggers for ROOT_LOB_CONT'
go

PRINT 'Creating trigger tI_ROOT_LOB_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tI_ROOT_LOB_CONT' AND type = 'TR')
  DROP TRIGGER tI_ROOT_LOB_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated insert trigger for ROOT_LOB_CONT table
CREATE TRIGGER tI_ROOT_LOB_CONT ON ROOT_LOB_CONT FOR INSERT
AS
  declare @rc int, @src_id ObjID, @dst_id ObjID
  select @rc=@@rowcount
  insert containment(dst_cid, dst_id, src_cid, src_id)  select 'LOB', dst_id, 'ROOT', src_id from inserted
  insert link(link_type, src_cid, src_id, dst_cid, dst_id)
    select 'CONT', 'ROOT', src_id, 'LOB', dst_id from inserted
go

PRINT 'Creating trigger tD_ROOT_LOB_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_ROOT_LOB_CONT' AND type = 'TR')
  DROP TRIGGER tD_ROOT_LOB_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated delete trigger for ROOT_LOB_CONT table
CREATE TRIGGER tD_ROOT_LOB_CONT ON ROOT_LOB_CONT FOR DELETE
AS
  -- Delete containment records
  DELETE c 
    FROM containment AS c
    JOIN deleted AS d ON c.src_cid = 'ROOT' AND c.src_id = d.src_id AND c.dst_cid = 'LOB' AND c.dst_id = d.dst_id

  -- Delete link records
  DELETE c
    FROM link AS c
    JOIN deleted AS d ON c.link_type = 'CONT' AND c.src_cid = 'ROOT' AND c.src_id = d.src_id AND c.dst_cid = 'LOB' AND c.dst_id = d.dst_id
GO

PRINT 'Creating trigger tU_ROOT_LOB_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tU_ROOT_LOB_CONT' AND type = 'TR')
  DROP TRIGGER tU_ROOT_LOB_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated update trigger for ROOT_LOB_CONT table
CREATE TRIGGER tU_ROOT_LOB_CONT ON ROOT_LOB_CONT FOR UPDATE
AS
  IF UPDATE(deleted)
  BEGIN
    -- Update the deleted flag in containment table
    UPDATE c SET deleted = i.deleted
      FROM containment AS c
      JOIN deleted AS d ON c.src_cid = 'ROOT' AND c.src_id = d.src_id AND c.dst_cid = 'LOB' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted

    -- Update the deleted flag in link table
    UPDATE c SET deleted = i.deleted
      FROM link AS c
      JOIN deleted AS d ON c.link_type = 'CONT' AND c.src_cid = 'ROOT' AND c.src_id = d.src_id AND c.dst_cid = 'LOB' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted
  END
GO

print 'Creating triggers for LOB_LOB_CONT'
go

PRINT 'Creating trigger tI_LOB_LOB_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tI_LOB_LOB_CONT' AND type = 'TR')
  DROP TRIGGER tI_LOB_LOB_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated insert trigger for LOB_LOB_CONT table
CREATE TRIGGER tI_LOB_LOB_CONT ON LOB_LOB_CONT FOR INSERT
AS
  declare @rc int, @src_id ObjID, @dst_id ObjID
  select @rc=@@rowcount
  if @rc = 1
  begin
    if (select count(*) from LOB_LOB_CONT where src_id=(select src_id from inserted)) > 2
    begin
      raiserror('LOB_LOB_CONT is limited to 2 rows', 0, 1)
      rollback tran
      return
    end
  end
  else
  begin
    declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted
    if @@error != 0
    begin
      print 'tI_LOB_LOB_CONT: deallocating and redeclaring count_cursor cursor'
      deallocate count_cursor
      declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted
      if @@error != 0
      begin
        raiserror('Aborting insert into LOB_LOB_CONT due to count_cursor cursoring error', 0, 1)
        rollback tran
      end
    end
    open count_cursor
    fetch next from count_cursor into @src_id
    while @@fetch_status <> -1
    begin
      if (select count(*) from LOB_LOB_CONT where src_id=@src_id and deleted=0) > 2
      begin
        deallocate count_cursor
        raiserror('LOB_LOB_CONT is limited to 2 rows', 0, 1)
        rollback tran
        return
      end
      fetch next from count_cursor into @src_id
    end
    deallocate count_cursor
  end
  insert containment(dst_cid, dst_id, src_cid, src_id)  select 'LOB', dst_id, 'LOB', src_id from inserted
  insert link(link_type, src_cid, src_id, dst_cid, dst_id)
    select 'CONT', 'LOB', src_id, 'LOB', dst_id from inserted
go

PRINT 'Creating trigger tD_LOB_LOB_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_LOB_LOB_CONT' AND type = 'TR')
  DROP TRIGGER tD_LOB_LOB_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated delete trigger for LOB_LOB_CONT table
CREATE TRIGGER tD_LOB_LOB_CONT ON LOB_LOB_CONT FOR DELETE
AS
  -- Delete containment records
  DELETE c 
    FROM containment AS c
    JOIN deleted AS d ON c.src_cid = 'LOB' AND c.src_id = d.src_id AND c.dst_cid = 'LOB' AND c.dst_id = d.dst_id

  -- Delete link records
  DELETE c
    FROM link AS c
    JOIN deleted AS d ON c.link_type = 'CONT' AND c.src_cid = 'LOB' AND c.src_id = d.src_id AND c.dst_cid = 'LOB' AND c.dst_id = d.dst_id
GO

PRINT 'Creating trigger tU_LOB_LOB_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tU_LOB_LOB_CONT' AND type = 'TR')
  DROP TRIGGER tU_LOB_LOB_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated update trigger for LOB_LOB_CONT table
CREATE TRIGGER tU_LOB_LOB_CONT ON LOB_LOB_CONT FOR UPDATE
AS
  IF UPDATE(deleted)
  BEGIN
    -- Update the deleted flag in containment table
    UPDATE c SET deleted = i.deleted
      FROM containment AS c
      JOIN deleted AS d ON c.src_cid = 'LOB' AND c.src_id = d.src_id AND c.dst_cid = 'LOB' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted

    -- Update the deleted flag in link table
    UPDATE c SET deleted = i.deleted
      FROM link AS c
      JOIN deleted AS d ON c.link_type = 'CONT' AND c.src_cid = 'LOB' AND c.src_id = d.src_id AND c.dst_cid = 'LOB' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted
  END
GO

print 'Creating triggers for PRST_PRBA_ATRC'
go

PRINT 'Creating trigger tI_PRST_PRBA_ATRC'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tI_PRST_PRBA_ATRC' AND type = 'TR')
  DROP TRIGGER tI_PRST_PRBA_ATRC
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
CREATE TRIGGER tI_PRST_PRBA_ATRC ON PRST_PRBA_ATRC FOR INSERT
AS
  declare @rc int
  select @rc = @@rowcount
  insert containment(dst_cid, dst_id, src_cid, src_id)
    select 'PRBA', dst_id, 'PRST', src_id from inserted
  insert link(link_type, src_cid, src_id, dst_cid, dst_id)
    select 'ATRC', 'PRST', src_id, 'PRBA', dst_id from inserted
  if @rc != 1
    return
  declare @OwnerCID ClassID, @OwnerID ObjID
  select @OwnerCID = c2.src_cid, @OwnerID = c2.src_id
    from inserted i, PRMX_PRST_ATRC c1, containment c2
    where i.src_id=c1.dst_id and c1.src_id=c2.dst_id and c2.dst_cid='PRMX'
  if @OwnerCID = 'STCR' or @OwnerCID = NULL
    select @OwnerID = 0
  update PRBA_A set _OwnerCID = isnull(@OwnerCID,''), _OwnerID = isnull(@OwnerID,0)
    from inserted where PRBA_A.id = inserted.dst_id
go

PRINT 'Creating trigger tD_PRST_PRBA_ATRC'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_PRST_PRBA_ATRC' AND type = 'TR')
  DROP TRIGGER tD_PRST_PRBA_ATRC
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated delete trigger for PRST_PRBA_ATRC table
CREATE TRIGGER tD_PRST_PRBA_ATRC ON PRST_PRBA_ATRC FOR DELETE
AS
  -- Delete containment records
  DELETE c 
    FROM containment AS c
    JOIN deleted AS d ON c.src_cid = 'PRST' AND c.src_id = d.src_id AND c.dst_cid = 'PRBA' AND c.dst_id = d.dst_id

  -- Delete link records
  DELETE c
    FROM link AS c
    JOIN deleted AS d ON c.link_type = 'ATRC' AND c.src_cid = 'PRST' AND c.src_id = d.src_id AND c.dst_cid = 'PRBA' AND c.dst_id = d.dst_id
GO

PRINT 'Creating trigger tU_PRST_PRBA_ATRC'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tU_PRST_PRBA_ATRC' AND type = 'TR')
  DROP TRIGGER tU_PRST_PRBA_ATRC
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated update trigger for PRST_PRBA_ATRC table
CREATE TRIGGER tU_PRST_PRBA_ATRC ON PRST_PRBA_ATRC FOR UPDATE
AS
  IF UPDATE(deleted)
  BEGIN
    -- Update the deleted flag in containment table
    UPDATE c SET deleted = i.deleted
      FROM containment AS c
      JOIN deleted AS d ON c.src_cid = 'PRST' AND c.src_id = d.src_id AND c.dst_cid = 'PRBA' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted

    -- Update the deleted flag in link table
    UPDATE c SET deleted = i.deleted
      FROM link AS c
      JOIN deleted AS d ON c.link_type = 'ATRC' AND c.src_cid = 'PRST' AND c.src_id = d.src_id AND c.dst_cid = 'PRBA' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted

    -- Insert PendingNotification record(s) for links with modified deleted flags
    INSERT PendingNotification(type, fields, detail)
      SELECT
        e.type,
        'ATRC' + '|' +
        CONVERT(VARCHAR(9), ISNULL(src.cno, 0))   + '|' +
        CONVERT(VARCHAR(9), ISNULL(d.src_id, 0))  + '|' +
        CONVERT(VARCHAR(9), ISNULL(dst.cno, 0))   + '|' +
        CONVERT(VARCHAR(9), ISNULL(d.dst_id, 0))  + '|' +
        CONVERT(VARCHAR(9), ISNULL(lt.flags, 0)),
        ''
      FROM
        EventType AS e,
        inserted AS i
          JOIN deleted AS d ON d.src_id = i.src_id AND d.dst_id = i.dst_id,
        obj_class AS src,
        obj_class AS dst,
        link_type AS lt
      WHERE
        e.name = CASE i.deleted WHEN 0 THEN 'LinkCreated' ELSE 'LinkDeleted' END
        AND i.deleted <> d.deleted
        AND src.cid = 'PRST'
        AND dst.cid = 'PRBA'
        AND lt.link_type = 'ATRC'
  END
GO

print 'Creating triggers for LOB_HOST_LOBL'
go

PRINT 'Creating trigger tI_LOB_HOST_LOBL'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tI_LOB_HOST_LOBL' AND type = 'TR')
  DROP TRIGGER tI_LOB_HOST_LOBL
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated insert trigger for LOB_HOST_LOBL table
CREATE TRIGGER tI_LOB_HOST_LOBL ON LOB_HOST_LOBL FOR INSERT
AS
  declare @rc int, @src_id ObjID, @dst_id ObjID
  select @rc=@@rowcount
  if @rc = 1
  begin
    if (select count(*) from LOB_HOST_LOBL where src_id=(select src_id from inserted)) > 1
    begin
      raiserror('LOB_HOST_LOBL is limited to 1 row', 0, 1)
      rollback tran
      return
    end
  end
  else
  begin
    declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted
    if @@error != 0
    begin
      print 'tI_LOB_HOST_LOBL: deallocating and redeclaring count_cursor cursor'
      deallocate count_cursor
      declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted
      if @@error != 0
      begin
        raiserror('Aborting insert into LOB_HOST_LOBL due to count_cursor cursoring error', 0, 1)
        rollback tran
      end
    end
    open count_cursor
    fetch next from count_cursor into @src_id
    while @@fetch_status <> -1
    begin
      if (select count(*) from LOB_HOST_LOBL where src_id=@src_id and deleted=0) > 1
      begin
        deallocate count_cursor
        raiserror('LOB_HOST_LOBL is limited to 1 row', 0, 1)
        rollback tran
        return
      end
      fetch next from count_cursor into @src_id
    end
    deallocate count_cursor
  end
  insert link(link_type, src_cid, src_id, dst_cid, dst_id)
    select 'LOBL', 'LOB', src_id, 'HOST', dst_id from inserted

  declare @r int
  if @rc = 1
  begin
    select @src_id = src_id, @dst_id = dst_id from inserted
    -- Perform general LOB initialization
    exec @r = qelsp_initializelob @src_id, 'HOST', @dst_id
    if @r < 0
    begin
      raiserror('tI_LOB_HOST_LOBL aborting due to failure to qelsp_initializelob', 11, 1)
      rollback tran
      return
    end
  end
  else
  begin
    declare LOB_HOST_LOBL_linkedcid_c cursor for select src_id, dst_id from inserted
    if @@error != 0
    begin
      deallocate LOB_HOST_LOBL_linkedcid_c
      declare LOB_HOST_LOBL_linkedcid_c cursor for select src_id, dst_id from inserted
      if @@error != 0
      begin
        raiserror('Aborting insert into LOB_HOST_LOBL due to LOB_HOST_LOBL_linkedcid_c cursoring error', 0, 1)
        rollback tran
        return
      end
    end
    open LOB_HOST_LOBL_linkedcid_c
    fetch next from LOB_HOST_LOBL_linkedcid_c into @src_id, @dst_id
    while @@fetch_status <> -1
    begin
      -- Perform general LOB initialization
      exec @r = qelsp_initializelob @src_id, 'HOST', @dst_id
      if @r < 0
      begin
        raiserror('tI_LOB_HOST_LOBL aborting due to failure to qelsp_initializelob', 11, 1)
        rollback tran
        return
      end
      fetch next from LOB_HOST_LOBL_linkedcid_c into @src_id, @dst_id
    end
    deallocate LOB_HOST_LOBL_linkedcid_c
  end
go

PRINT 'Creating trigger tD_LOB_HOST_LOBL'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_LOB_HOST_LOBL' AND type = 'TR')
  DROP TRIGGER tD_LOB_HOST_LOBL
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated delete trigger for LOB_HOST_LOBL table
CREATE TRIGGER tD_LOB_HOST_LOBL ON LOB_HOST_LOBL FOR DELETE
AS
  -- Delete link records
  DELETE c
    FROM link AS c
    JOIN deleted AS d ON c.link_type = 'LOBL' AND c.src_cid = 'LOB' AND c.src_id = d.src_id AND c.dst_cid = 'HOST' AND c.dst_id = d.dst_id
GO

PRINT 'Creating trigger tU_LOB_HOST_LOBL'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tU_LOB_HOST_LOBL' AND type = 'TR')
  DROP TRIGGER tU_LOB_HOST_LOBL
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated update trigger for LOB_HOST_LOBL table
CREATE TRIGGER tU_LOB_HOST_LOBL ON LOB_HOST_LOBL FOR UPDATE
AS
  IF UPDATE(deleted)
  BEGIN
    -- Update the deleted flag in link table
    UPDATE c SET deleted = i.deleted
      FROM link AS c
      JOIN deleted AS d ON c.link_type = 'LOBL' AND c.src_cid = 'LOB' AND c.src_id = d.src_id AND c.dst_cid = 'HOST' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted
  END
GO

print 'Creating triggers for PRBA_PRMX_CONT'
go

PRINT 'Creating trigger tI_PRBA_PRMX_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tI_PRBA_PRMX_CONT' AND type = 'TR')
  DROP TRIGGER tI_PRBA_PRMX_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated insert trigger for PRBA_PRMX_CONT table
CREATE TRIGGER tI_PRBA_PRMX_CONT ON PRBA_PRMX_CONT FOR INSERT
AS
  declare @rc int, @src_id ObjID, @dst_id ObjID
  select @rc=@@rowcount
  insert containment(dst_cid, dst_id, src_cid, src_id)  select 'PRMX', dst_id, 'PRBA', src_id from inserted
  declare @id ObjID, @fc int, @sql varchar(255)
  declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted group by src_id
  if @@error != 0
  begin
    print 'tI_PRBA_PRMX_CONT: deallocating and redeclaring count_cursor cursor'
    deallocate count_cursor
    declare count_cursor INSENSITIVE cursor for select distinct src_id from inserted group by src_id
    if @@error != 0
    begin
      raiserror('Aborting insert into PRBA_PRMX_CONT due to count_cursor cursoring error', 0, 1)
      rollback tran
    end
  end
  open count_cursor
  fetch next from count_cursor into @src_id
  select @fc=@@fetch_status
  while @fc <> -1
  begin
    if (select count(*) from PRBA_PRMX_CONT where src_id=@src_id and deleted=0) > 3
    begin
      declare @old_count int
      select @old_count=0
      declare del_cursor INSENSITIVE cursor for select dst_id from PRBA_PRMX_CONT
        where src_id=@src_id and deleted=0 order by ctime desc, dst_id desc
      if @@error != 0
      begin
        print 'tI_PRBA_PRMX_CONT: deallocating and redeclaring del_cursor cursor'
        deallocate del_cursor
        declare del_cursor INSENSITIVE cursor for select dst_id from PRBA_PRMX_CONT
          where src_id=@src_id and deleted=0 order by ctime desc, dst_id desc
        if @@error != 0
        begin
          raiserror('Aborting insert into PRBA_PRMX_CONT due to del_cursor cursoring error', 0, 1)
          rollback tran
        end
      end
      open del_cursor
      fetch next from del_cursor into @dst_id
      while @@fetch_status <> -1 and @old_count >= 0
      begin
        if @@fetch_status <> -2
        begin
          select @old_count=@old_count + 1
          if @old_count = 3
          begin
            select @sql = 'update containment set deleted=1 where src_cid="PRBA" and src_id=' + 
              convert(varchar(9),@src_id) + ' and dst_cid="PRMX" and dst_id<' + 
              convert(varchar(9),@dst_id) + ' and deleted=0'
            exec(@sql)
            select @old_count = -1 
          end
        end
        fetch next from del_cursor into @dst_id
      end
      deallocate del_cursor
    end
    fetch next from count_cursor into @src_id
    select @fc=@@fetch_status
  end
  deallocate count_cursor
  insert link(link_type, src_cid, src_id, dst_cid, dst_id)
    select 'CONT', 'PRBA', src_id, 'PRMX', dst_id from inserted
go

PRINT 'Creating trigger tD_PRBA_PRMX_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_PRBA_PRMX_CONT' AND type = 'TR')
  DROP TRIGGER tD_PRBA_PRMX_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated delete trigger for PRBA_PRMX_CONT table
CREATE TRIGGER tD_PRBA_PRMX_CONT ON PRBA_PRMX_CONT FOR DELETE
AS
  -- Delete containment records
  DELETE c 
    FROM containment AS c
    JOIN deleted AS d ON c.src_cid = 'PRBA' AND c.src_id = d.src_id AND c.dst_cid = 'PRMX' AND c.dst_id = d.dst_id

  -- Delete link records
  DELETE c
    FROM link AS c
    JOIN deleted AS d ON c.link_type = 'CONT' AND c.src_cid = 'PRBA' AND c.src_id = d.src_id AND c.dst_cid = 'PRMX' AND c.dst_id = d.dst_id
GO

PRINT 'Creating trigger tU_PRBA_PRMX_CONT'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tU_PRBA_PRMX_CONT' AND type = 'TR')
  DROP TRIGGER tU_PRBA_PRMX_CONT
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated update trigger for PRBA_PRMX_CONT table
CREATE TRIGGER tU_PRBA_PRMX_CONT ON PRBA_PRMX_CONT FOR UPDATE
AS
  IF UPDATE(deleted)
  BEGIN
    -- Update the deleted flag in containment table
    UPDATE c SET deleted = i.deleted
      FROM containment AS c
      JOIN deleted AS d ON c.src_cid = 'PRBA' AND c.src_id = d.src_id AND c.dst_cid = 'PRMX' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted

    -- Update the deleted flag in link table
    UPDATE c SET deleted = i.deleted
      FROM link AS c
      JOIN deleted AS d ON c.link_type = 'CONT' AND c.src_cid = 'PRBA' AND c.src_id = d.src_id AND c.dst_cid = 'PRMX' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted
  END
GO

print 'Creating triggers for PRBA_EXCH_LOBL'
go

PRINT 'Creating trigger tI_PRBA_EXCH_LOBL'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tI_PRBA_EXCH_LOBL' AND type = 'TR')
  DROP TRIGGER tI_PRBA_EXCH_LOBL
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated insert trigger for PRBA_EXCH_LOBL table
CREATE TRIGGER tI_PRBA_EXCH_LOBL ON PRBA_EXCH_LOBL FOR INSERT
AS
  declare @rc int, @src_id ObjID, @dst_id ObjID
  select @rc=@@rowcount
  insert link(link_type, src_cid, src_id, dst_cid, dst_id)
    select 'LOBL', 'PRBA', src_id, 'EXCH', dst_id from inserted

  declare @r int
  if @rc = 1
  begin
    select @src_id = src_id, @dst_id = dst_id from inserted
    -- Perform general LOB initialization
    exec @r = qelsp_initializelob @src_id, 'EXCH', @dst_id
    if @r < 0
    begin
      raiserror('tI_PRBA_EXCH_LOBL aborting due to failure to qelsp_initializelob', 11, 1)
      rollback tran
      return
    end
  end
  else
  begin
    declare PRBA_EXCH_LOBL_linkedcid_c cursor for select src_id, dst_id from inserted
    if @@error != 0
    begin
      deallocate PRBA_EXCH_LOBL_linkedcid_c
      declare PRBA_EXCH_LOBL_linkedcid_c cursor for select src_id, dst_id from inserted
      if @@error != 0
      begin
        raiserror('Aborting insert into PRBA_EXCH_LOBL due to PRBA_EXCH_LOBL_linkedcid_c cursoring error', 0, 1)
        rollback tran
        return
      end
    end
    open PRBA_EXCH_LOBL_linkedcid_c
    fetch next from PRBA_EXCH_LOBL_linkedcid_c into @src_id, @dst_id
    while @@fetch_status <> -1
    begin
      -- Perform general LOB initialization
      exec @r = qelsp_initializelob @src_id, 'EXCH', @dst_id
      if @r < 0
      begin
        raiserror('tI_PRBA_EXCH_LOBL aborting due to failure to qelsp_initializelob', 11, 1)
        rollback tran
        return
      end
      fetch next from PRBA_EXCH_LOBL_linkedcid_c into @src_id, @dst_id
    end
    deallocate PRBA_EXCH_LOBL_linkedcid_c
  end
go

PRINT 'Creating trigger tD_PRBA_EXCH_LOBL'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tD_PRBA_EXCH_LOBL' AND type = 'TR')
  DROP TRIGGER tD_PRBA_EXCH_LOBL
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated delete trigger for PRBA_EXCH_LOBL table
CREATE TRIGGER tD_PRBA_EXCH_LOBL ON PRBA_EXCH_LOBL FOR DELETE
AS
  -- Delete link records
  DELETE c
    FROM link AS c
    JOIN deleted AS d ON c.link_type = 'LOBL' AND c.src_cid = 'PRBA' AND c.src_id = d.src_id AND c.dst_cid = 'EXCH' AND c.dst_id = d.dst_id
GO

PRINT 'Creating trigger tU_PRBA_EXCH_LOBL'
GO

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tU_PRBA_EXCH_LOBL' AND type = 'TR')
  DROP TRIGGER tU_PRBA_EXCH_LOBL
GO

-- $Archive:   Object database scripts  $
-- $Revision:   1.0  $
-- $Date:   generated by schemagen  $
-- $Author:   schemagen  $
-- Automatically generated update trigger for PRBA_EXCH_LOBL table
CREATE TRIGGER tU_PRBA_EXCH_LOBL ON PRBA_EXCH_LOBL FOR UPDATE
AS
  IF UPDATE(deleted)
  BEGIN
    -- Update the deleted flag in link table
    UPDATE c SET deleted = i.deleted
      FROM link AS c
      JOIN deleted AS d ON c.link_type = 'LOBL' AND c.src_cid = 'PRBA' AND c.src_id = d.src_id AND c.dst_cid = 'EXCH' AND c.dst_id = d.dst_id
      JOIN inserted AS i ON i.src_id = d.src_id AND i.dst_id = d.dst_id
      WHERE c.deleted <> i.deleted
  END
GO

print 'Done'
