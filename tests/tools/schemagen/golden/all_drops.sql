print 'Dropping tables for obj_class.cid=''ROOT'''
go
if exists (select * from sysobjects where name='ROOT_LOB_CONT' and type='U')
  drop table ROOT_LOB_CONT
go

if exists (select * from sysobjects where name='ROOT_A' and type='U')
  drop table ROOT_A
go

if exists (select * from sysobjects where name='ROOT_S' and type='U')
  drop table ROOT_S
go

if exists (select * from sysobjects where name='ROOT_C' and type='U')
  drop table ROOT_C
go

if exists (select * from sysobjects where name='ROOT_V' and type='V')
  drop view ROOT_V
go
if exists (select * from sysobjects where name='ROOT_V' and type='V')
  drop view ROOT_V
go

if exists (select * from sysobjects where name = 'ROOT_ID' and type = 'U')
  drop table ROOT_ID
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

print 'Dropping tables for obj_class.cid=''EXCH'''
go
if exists (select * from sysobjects where name='PRBA_EXCH_LOBL' and type='U')
  drop table PRBA_EXCH_LOBL
go

if exists (select * from sysobjects where name='Exch_A' and type='U')
  drop table Exch_A
go

if exists (select * from sysobjects where name='Exch_S' and type='U')
  drop table Exch_S
go

if exists (select * from sysobjects where name='Exch_C' and type='U')
  drop table Exch_C
go

if exists (select * from sysobjects where name='Exch_V' and type='V')
  drop view Exch_V
go
if exists (select * from sysobjects where name='Exch_V' and type='V')
  drop view Exch_V
go

if exists (select * from sysobjects where name = 'EXCH_ID' and type = 'U')
  drop table EXCH_ID
go

print 'Dropping tables for obj_class.cid=''HOST'''
go
if exists (select * from sysobjects where name='HOST_PRST_FILC' and type='U')
  drop table HOST_PRST_FILC
go

if exists (select * from sysobjects where name='LOB_HOST_LOBL' and type='U')
  drop table LOB_HOST_LOBL
go

if exists (select * from sysobjects where name='Host_A' and type='U')
  drop table Host_A
go

if exists (select * from sysobjects where name='Host_S' and type='U')
  drop table Host_S
go

if exists (select * from sysobjects where name='Host_C' and type='U')
  drop table Host_C
go

if exists (select * from sysobjects where name='Host_V' and type='V')
  drop view Host_V
go
if exists (select * from sysobjects where name='Host_V' and type='V')
  drop view Host_V
go

if exists (select * from sysobjects where name = 'HOST_ID' and type = 'U')
  drop table HOST_ID
go

print 'Dropping tables for obj_class.cid=''PRST'''
go
if exists (select * from sysobjects where name='PRST_PRBA_ATRC' and type='U')
  drop table PRST_PRBA_ATRC
go

if exists (select * from sysobjects where name='HOST_PRST_FILC' and type='U')
  drop table HOST_PRST_FILC
go

if exists (select * from sysobjects where name='PRST_A' and type='U')
  drop table PRST_A
go

if exists (select * from sysobjects where name='PRST_S' and type='U')
  drop table PRST_S
go

if exists (select * from sysobjects where name='PRST_C' and type='U')
  drop table PRST_C
go

if exists (select * from sysobjects where name='PRST_V' and type='V')
  drop view PRST_V
go
if exists (select * from sysobjects where name='PRST_V' and type='V')
  drop view PRST_V
go

if exists (select * from sysobjects where name = 'PRST_ID' and type = 'U')
  drop table PRST_ID
go

print 'Dropping tables for obj_class.cid=''PRMX'''
go
if exists (select * from sysobjects where name='PRBA_PRMX_CONT' and type='U')
  drop table PRBA_PRMX_CONT
go

if exists (select * from sysobjects where name='STCR_PRMX_ACPX' and type='U')
  drop table STCR_PRMX_ACPX
go

if exists (select * from sysobjects where name='PRMX_A' and type='U')
  drop table PRMX_A
go

if exists (select * from sysobjects where name='PRMX_S' and type='U')
  drop table PRMX_S
go

if exists (select * from sysobjects where name='PRMX_C' and type='U')
  drop table PRMX_C
go

if exists (select * from sysobjects where name='PRMX_V' and type='V')
  drop view PRMX_V
go
if exists (select * from sysobjects where name='PRMX_V' and type='V')
  drop view PRMX_V
go

if exists (select * from sysobjects where name = 'PRMX_ID' and type = 'U')
  drop table PRMX_ID
go

print 'Dropping tables for obj_class.cid=''STCR'''
go
if exists (select * from sysobjects where name='STCR_PRMX_ACPX' and type='U')
  drop table STCR_PRMX_ACPX
go

if exists (select * from sysobjects where name='STCR_A' and type='U')
  drop table STCR_A
go

if exists (select * from sysobjects where name='STCR_S' and type='U')
  drop table STCR_S
go

if exists (select * from sysobjects where name='STCR_C' and type='U')
  drop table STCR_C
go

if exists (select * from sysobjects where name='STCR_V' and type='V')
  drop view STCR_V
go
if exists (select * from sysobjects where name='STCR_V' and type='V')
  drop view STCR_V
go

if exists (select * from sysobjects where name = 'STCR_ID' and type = 'U')
  drop table STCR_ID
go

print 'Dropping tables for obj_class.cid=''MNO2'''
go
if exists (select * from sysobjects where name='MNO2_A' and type='U')
  drop table MNO2_A
go

if exists (select * from sysobjects where name='MNO2_S' and type='U')
  drop table MNO2_S
go

if exists (select * from sysobjects where name='MNO2_C' and type='U')
  drop table MNO2_C
go

if exists (select * from sysobjects where name='MNO2_V' and type='V')
  drop view MNO2_V
go
if exists (select * from sysobjects where name='MNO2_V' and type='V')
  drop view MNO2_V
go

if exists (select * from sysobjects where name = 'MNO2_ID' and type = 'U')
  drop table MNO2_ID
go

print 'Dropping tables for obj_class.cid=''ACPX'''
go
if exists (select * from sysobjects where name='STCR_PRMX_ACPX' and type='U')
  drop table STCR_PRMX_ACPX
go

if exists (select * from sysobjects where name='ACPX_A' and type='U')
  drop table ACPX_A
go

if exists (select * from sysobjects where name='ACPX_S' and type='U')
  drop table ACPX_S
go

if exists (select * from sysobjects where name='ACPX_C' and type='U')
  drop table ACPX_C
go

if exists (select * from sysobjects where name='ACPX_V' and type='V')
  drop view ACPX_V
go
if exists (select * from sysobjects where name='ACPX_V' and type='V')
  drop view ACPX_V
go

if exists (select * from sysobjects where name = 'ACPX_ID' and type = 'U')
  drop table ACPX_ID
go

