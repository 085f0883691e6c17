if not exists (select * from sysobjects where name = 'ROOT_C' and type = 'U')
begin
  print 'Creating table ROOT_C'
  exec('
  create table ROOT_C
  (
    cid                           ClassID          CONSTRAINT ROOT_cid_CK CHECK (cid=''ROOT'')
                                                   CONSTRAINT ROOT_cid_DF DEFAULT ''ROOT'',
    id                            ObjID            CONSTRAINT ROOT_PK             PRIMARY KEY CLUSTERED,
    name                          ObjName,
    revision                      int              CONSTRAINT ROOT_revision_DF    DEFAULT 0,
    nchild                        int              CONSTRAINT ROOT_nchild_DF      DEFAULT 0,
    description                   varchar(255) null CONSTRAINT ROOT_description_DF DEFAULT NULL,
    ctime                         datetime         CONSTRAINT ROOT_ctime_DF       DEFAULT getdate(),
    mtime                         datetime         CONSTRAINT ROOT_mtime_DF       DEFAULT getdate(),
    userid                        UserID           CONSTRAINT ROOT_userid_DF      DEFAULT ''SYSADM'',
    deleted                       tinyint          CONSTRAINT ROOT_deleted_DF     DEFAULT 0
  )
  ')
  exec("
  create index iROOT_NAME on ROOT_C(name)
  ")
  exec("
  grant delete on ROOT_C to public
  grant insert on ROOT_C to public
  grant select on ROOT_C to public
  revoke update on ROOT_C(id, ctime, userid) from public
  ")
end
go

insert ROOT_C(id, name) values(0, 'ROOT')
revoke delete on ROOT_C from public
revoke insert on ROOT_C from public
revoke update on ROOT_C(name) from public
go

/*
 * Link tables where link_type=ROOT
 */

/*
 * Link tables where src_cid=ROOT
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

/*
 * Link tables where dst_cid=ROOT
 */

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

if not exists (select * from sysobjects where name = 'Exch_C' and type = 'U')
begin
  print 'Creating table Exch_C'
  exec('
  create table Exch_C
  (
    cid                           ClassID          CONSTRAINT EXCH_cid_CK CHECK (cid=''EXCH'')
                                                   CONSTRAINT EXCH_cid_DF DEFAULT ''EXCH'',
    id                            ObjID            CONSTRAINT EXCH_PK             PRIMARY KEY CLUSTERED,
    name                          ObjName,
    revision                      int              CONSTRAINT EXCH_revision_DF    DEFAULT 0,
    nchild                        int              CONSTRAINT EXCH_nchild_DF      DEFAULT 0,
    description                   varchar(255) null CONSTRAINT EXCH_description_DF DEFAULT NULL,
    ctime                         datetime         CONSTRAINT EXCH_ctime_DF       DEFAULT getdate(),
    mtime                         datetime         CONSTRAINT EXCH_mtime_DF       DEFAULT getdate(),
    userid                        UserID           CONSTRAINT EXCH_userid_DF      DEFAULT ''SYSADM'',
    deleted                       tinyint          CONSTRAINT EXCH_deleted_DF     DEFAULT 0
  )
  ')
  exec("
  create index iEXCH_NAME on Exch_C(name)
  ")
  exec("
  grant delete on Exch_C to public
  grant insert on Exch_C to public
  grant select on Exch_C to public
  revoke update on Exch_C(id, ctime, userid) from public
  ")
end
go

if not exists (select * from sysobjects where name = 'EXCH_ID' and type = 'U')
begin
  print 'Creating table EXCH_ID'
  exec("
  create table EXCH_ID
  (
    last_id ObjID
  )
  ")
  exec("
  insert EXCH_ID select 0
  ")
  exec("
  revoke delete on EXCH_ID to public
  revoke insert on EXCH_ID to public
  grant select on EXCH_ID to public
  grant update on EXCH_ID to public
  ")
end
go

if not exists (select * from sysobjects where name = 'Exch_A' and type = 'U')
begin
  print 'Creating table Exch_A'
  
  exec('
  create table Exch_A
  (
    id                            ObjID           CONSTRAINT EXCH_A_FK FOREIGN KEY(id) REFERENCES Exch_C (id),
    _Code                         int NULL                 ,
    ctime           datetime
  )
  ')
  exec("
  grant select on Exch_A to public
  ")
end
go

/*
 * Link tables where link_type=EXCH
 */

/*
 * Link tables where src_cid=EXCH
 */

/*
 * Link tables where dst_cid=EXCH
 */

if not exists (select * from sysobjects where name = 'Host_C' and type = 'U')
begin
  print 'Creating table Host_C'
  exec('
  create table Host_C
  (
    cid                           ClassID          CONSTRAINT HOST_cid_CK CHECK (cid=''HOST'')
                                                   CONSTRAINT HOST_cid_DF DEFAULT ''HOST'',
    id                            ObjID            CONSTRAINT HOST_PK             PRIMARY KEY CLUSTERED,
    name                          ObjName,
    revision                      int              CONSTRAINT HOST_revision_DF    DEFAULT 0,
    nchild                        int              CONSTRAINT HOST_nchild_DF      DEFAULT 0,
    description                   varchar(255) null CONSTRAINT HOST_description_DF DEFAULT NULL,
    ctime                         datetime         CONSTRAINT HOST_ctime_DF       DEFAULT getdate(),
    mtime                         datetime         CONSTRAINT HOST_mtime_DF       DEFAULT getdate(),
    userid                        UserID           CONSTRAINT HOST_userid_DF      DEFAULT ''SYSADM'',
    deleted                       tinyint          CONSTRAINT HOST_deleted_DF     DEFAULT 0,
    _Label                        varchar(64) NULL          CONSTRAINT HOST_A_Label_DF                 DEFAULT "HOSTHOST-%/main",
    _Total                        int NULL                  CONSTRAINT HOST_A_Total_CK                 CHECK   ((select count(*) from X where cid=''HOST'' and ref=''HOST-%'')),
    _Blob                         text NULL                 CONSTRAINT HOST_A_Blob_DF                  DEFAULT null,
    _RegisteredFiles              int NULL                 ,
    _UnregisteredFiles            int NULL                 ,
    _UnavailableFiles             int NULL                 
  )
  ')
  exec("
  create index iHOST_NAME on Host_C(name)
  ")
  exec("
  grant delete on Host_C to public
  grant insert on Host_C to public
  grant select on Host_C to public
  revoke update on Host_C(id, ctime, userid) from public
  ")
end
go

if not exists (select * from sysobjects where name = 'HOST_ID' and type = 'U')
begin
  print 'Creating table HOST_ID'
  exec("
  create table HOST_ID
  (
    last_id ObjID
  )
  ")
  exec("
  insert HOST_ID select 0
  ")
  exec("
  revoke delete on HOST_ID to public
  revoke insert on HOST_ID to public
  grant select on HOST_ID to public
  grant update on HOST_ID to public
  ")
end
go

/*
 * Link tables where link_type=HOST
 */

/*
 * Link tables where src_cid=HOST
 */

-- Table HOST_PRST_FILC from src_cid=HOST, dst_cid=PRST, link_type=FILC
if not exists (select * from sysobjects where name = 'HOST_PRST_FILC' and type = 'U')
begin
  print 'Creating table HOST_PRST_FILC'
  exec("
  create table HOST_PRST_FILC
  (
    src_id       ObjID    CONSTRAINT HOST_PRST_FILC_PK PRIMARY KEY CLUSTERED(src_id, dst_id),
    dst_id       ObjID,
    ctime        datetime CONSTRAINT HOST_PRST_FILC_ctime_DF DEFAULT getdate(),
    deleted      tinyint  CONSTRAINT HOST_PRST_FILC_deleted_DF DEFAULT 0
  )
  ")
  exec("
  grant insert on HOST_PRST_FILC to public
  grant delete on HOST_PRST_FILC to public
  grant select on HOST_PRST_FILC to public
  grant update on HOST_PRST_FILC to public
  ")
end
go

/*
 * Link tables where dst_cid=HOST
 */

if not exists (select * from sysobjects where name = 'PRST_C' and type = 'U')
begin
  print 'Creating table PRST_C'
  exec('
  create table PRST_C
  (
    cid                           ClassID          CONSTRAINT PRST_cid_CK CHECK (cid=''PRST'')
                                                   CONSTRAINT PRST_cid_DF DEFAULT ''PRST'',
    id                            ObjID            CONSTRAINT PRST_PK             PRIMARY KEY CLUSTERED,
    name                          ObjName,
    revision                      int              CONSTRAINT PRST_revision_DF    DEFAULT 0,
    nchild                        int              CONSTRAINT PRST_nchild_DF      DEFAULT 0,
    description                   varchar(255) null CONSTRAINT PRST_description_DF DEFAULT NULL,
    ctime                         datetime         CONSTRAINT PRST_ctime_DF       DEFAULT getdate(),
    mtime                         datetime         CONSTRAINT PRST_mtime_DF       DEFAULT getdate(),
    userid                        UserID           CONSTRAINT PRST_userid_DF      DEFAULT ''SYSADM'',
    deleted                       tinyint          CONSTRAINT PRST_deleted_DF     DEFAULT 0
  )
  ')
  exec("
  create index iPRST_NAME on PRST_C(name)
  ")
  exec("
  grant delete on PRST_C to public
  grant insert on PRST_C to public
  grant select on PRST_C to public
  revoke update on PRST_C(id, ctime, userid) from public
  ")
end
go

if not exists (select * from sysobjects where name = 'PRST_ID' and type = 'U')
begin
  print 'Creating table PRST_ID'
  exec("
  create table PRST_ID
  (
    last_id ObjID
  )
  ")
  exec("
  insert PRST_ID select 0
  ")
  exec("
  revoke delete on PRST_ID to public
  revoke insert on PRST_ID to public
  grant select on PRST_ID to public
  grant update on PRST_ID to public
  ")
end
go

if not exists (select * from sysobjects where name = 'PRST_A' and type = 'U')
begin
  print 'Creating table PRST_A'
  
  exec('
  create table PRST_A
  (
    id                            ObjID           CONSTRAINT PRST_A_FK FOREIGN KEY(id) REFERENCES PRST_C (id),
    _Started                      datetime NULL             CONSTRAINT PRST_A_Started_DF               DEFAULT getdate(),
    _Title                        varchar(255) NOT NULL    
  )
  ')
  exec("
  grant select on PRST_A to public
  ")
end
go

/*
 * Link tables where link_type=PRST
 */

/*
 * Link tables where src_cid=PRST
 */

/*
 * Link tables where dst_cid=PRST
 */

if not exists (select * from sysobjects where name = 'PRMX_C' and type = 'U')
begin
  print 'Creating table PRMX_C'
  exec('
  create table PRMX_C
  (
    cid                           ClassID          CONSTRAINT PRMX_cid_CK CHECK (cid=''PRMX'')
                                                   CONSTRAINT PRMX_cid_DF DEFAULT ''PRMX'',
    id                            ObjID            CONSTRAINT PRMX_PK             PRIMARY KEY CLUSTERED,
    name                          ObjName,
    revision                      int              CONSTRAINT PRMX_revision_DF    DEFAULT 0,
    nchild                        int              CONSTRAINT PRMX_nchild_DF      DEFAULT 0,
    description                   varchar(255) null CONSTRAINT PRMX_description_DF DEFAULT NULL,
    ctime                         datetime         CONSTRAINT PRMX_ctime_DF       DEFAULT getdate(),
    mtime                         datetime         CONSTRAINT PRMX_mtime_DF       DEFAULT getdate(),
    userid                        UserID           CONSTRAINT PRMX_userid_DF      DEFAULT ''SYSADM'',
    deleted                       tinyint          CONSTRAINT PRMX_deleted_DF     DEFAULT 0
  )
  ')
  exec("
  create index iPRMX_NAME on PRMX_C(name)
  ")
  exec("
  grant delete on PRMX_C to public
  grant insert on PRMX_C to public
  grant select on PRMX_C to public
  revoke update on PRMX_C(id, ctime, userid) from public
  ")
end
go

if not exists (select * from sysobjects where name = 'PRMX_ID' and type = 'U')
begin
  print 'Creating table PRMX_ID'
  exec("
  create table PRMX_ID
  (
    last_id ObjID
  )
  ")
  exec("
  insert PRMX_ID select 0
  ")
  exec("
  revoke delete on PRMX_ID to public
  revoke insert on PRMX_ID to public
  grant select on PRMX_ID to public
  grant update on PRMX_ID to public
  ")
end
go

/*
 * Link tables where link_type=PRMX
 */

/*
 * Link tables where src_cid=PRMX
 */

/*
 * Link tables where dst_cid=PRMX
 */

-- Table STCR_PRMX_ACPX from src_cid=STCR, dst_cid=PRMX, link_type=ACPX
if not exists (select * from sysobjects where name = 'STCR_PRMX_ACPX' and type = 'U')
begin
  print 'Creating table STCR_PRMX_ACPX'
  exec("
  create table STCR_PRMX_ACPX
  (
    src_id       ObjID    CONSTRAINT STCR_PRMX_ACPX_PK PRIMARY KEY CLUSTERED(src_id, dst_id),
    dst_id       ObjID,
    ctime        datetime CONSTRAINT STCR_PRMX_ACPX_ctime_DF DEFAULT getdate(),
    deleted      tinyint  CONSTRAINT STCR_PRMX_ACPX_deleted_DF DEFAULT 0
  )
  ")
  exec("
  grant insert on STCR_PRMX_ACPX to public
  grant delete on STCR_PRMX_ACPX to public
  grant select on STCR_PRMX_ACPX to public
  grant update on STCR_PRMX_ACPX to public
  ")
end
go

if not exists (select * from sysobjects where name = 'STCR_S' and type = 'U')
begin
  print 'Creating table STCR_S'
  exec('
  create table STCR_S
  (
    _Version                      varchar(16) NULL          CONSTRAINT STCR_S_Version_DF               DEFAULT ''1.0'',
    _Count                        int NULL                  CONSTRAINT STCR_S_Count_DF                 DEFAULT 0
                                                  CONSTRAINT STCR_S_Count_CK                 CHECK   (Count >= 0)
  )
  ')
  exec('
  insert STCR_S(_Version) select ''1.0''
  ')

  exec("
  revoke delete on STCR_S from public
  revoke insert on STCR_S from public
  grant select on STCR_S to public
  grant update on STCR_S to public
  ")
end
go

/*
 * Link tables where link_type=STCR
 */

/*
 * Link tables where src_cid=STCR
 */

/*
 * Link tables where dst_cid=STCR
 */

if not exists (select * from sysobjects where name = 'MNO2_C' and type = 'U')
begin
  print 'Creating table MNO2_C'
  exec('
  create table MNO2_C
  (
    cid                           ClassID          CONSTRAINT MNO2_cid_CK CHECK (cid=''MNO2'')
                                                   CONSTRAINT MNO2_cid_DF DEFAULT ''MNO2'',
    id                            ObjID            CONSTRAINT MNO2_PK             PRIMARY KEY CLUSTERED,
    name                          ObjName,
    revision                      int              CONSTRAINT MNO2_revision_DF    DEFAULT 0,
    nchild                        int              CONSTRAINT MNO2_nchild_DF      DEFAULT 0,
    description                   varchar(255) null CONSTRAINT MNO2_description_DF DEFAULT NULL,
    ctime                         datetime         CONSTRAINT MNO2_ctime_DF       DEFAULT getdate(),
    mtime                         datetime         CONSTRAINT MNO2_mtime_DF       DEFAULT getdate(),
    userid                        UserID           CONSTRAINT MNO2_userid_DF      DEFAULT ''SYSADM'',
    deleted                       tinyint          CONSTRAINT MNO2_deleted_DF     DEFAULT 0
  )
  ')
  exec("
  create index iMNO2_NAME on MNO2_C(name)
  ")
  exec("
  grant delete on MNO2_C to public
  grant insert on MNO2_C to public
  grant select on MNO2_C to public
  revoke update on MNO2_C(id, ctime, userid) from public
  ")
end
go

if not exists (select * from sysobjects where name = 'MNO2_ID' and type = 'U')
begin
  print 'Creating table MNO2_ID'
  exec("
  create table MNO2_ID
  (
    last_id ObjID
  )
  ")
  exec("
  insert MNO2_ID select 0
  ")
  exec("
  revoke delete on MNO2_ID to public
  revoke insert on MNO2_ID to public
  grant select on MNO2_ID to public
  grant update on MNO2_ID to public
  ")
end
go

/*
 * Link tables where link_type=MNO2
 */

/*
 * Link tables where src_cid=MNO2
 */

/*
 * Link tables where dst_cid=MNO2
 */

/*
 * Link tables where link_type=ACPX
 */

/*
 * Link tables where src_cid=ACPX
 */

/*
 * Link tables where dst_cid=ACPX
 */

exec qelsp_checkclassmatrices 'ACPX', @fix=1
