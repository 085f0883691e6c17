-- Unix and Veritas storage and VM volumes for the storage pages: Unix file
-- systems, physical disks and their partitions, Veritas VM disks (each the
-- source of a "VDPT" link to its partition), Veritas file systems (each the
-- source of a "VVFS" link to its volume), the volume manager with its
-- tunables, the I/O counters of plexes, sub disks and volumes, and a VM
-- logical volume with its physical drives ("LVPD" links, "GetLVPDs") whose
-- device ids name logical volumes ("LookupTargetDevice").
--
-- Attribute ids, class numbers, method ids 3500-3599 and page objects from
-- PAGE-3501 are this file's.

INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('UXFS', 3500, 'Unix File System', 'MNO2', 0),
  ('UXPD', 3501, 'Unix Physical Disk', 'MNO2', 0),
  ('UXPT', 3502, 'Unix Partition', 'MNO2', 0),
  ('VVMD', 3503, 'Veritas VM Disk', 'MNO2', 0),
  ('VFS', 3504, 'Veritas File System', 'MNO2', 0),
  ('VVM', 3505, 'Veritas Volume Manager', 'MNO2', 0),
  ('VMLV', 3506, 'VM Logical Volume', 'MNO2', 0);
INSERT INTO type_value(cid, name, value)
  WITH k(cid, icon) AS (VALUES ('UXFS', 723), ('UXPD', 724), ('UXPT', 725), ('VFS', 726), ('VMLV', 727),
                               ('VVM', 728), ('VVMD', 729)),
       n(name, base) AS (VALUES ('LargeIconName', 0), ('SmallIconName', 0), ('LargeDeletedIconName', 100),
                               ('SmallDeletedIconName', 100))
  SELECT cid, name, '#' || (icon + base) FROM k, n;
INSERT INTO type_value(cid, name, value)
  SELECT cid, 'AttributePages', 'APGS:ROOT:PAGE' FROM meta_obj_class
  WHERE cid IN ('UXFS', 'UXPD', 'UXPT', 'VVMD', 'VFS', 'VVM', 'VMLV', 'VMPD');
INSERT INTO link_type(code, descr, flags) VALUES
  ('VDPT', 'Veritas VM disk to its Unix partition', 0),
  ('VVFS', 'Veritas file system to its volume', 0),
  ('LVPD', 'VM logical volume to its physical drives', 0);
INSERT INTO permit(link_type, src, dst) VALUES
  ('PHYC', 'UNXH', 'UXFS'), ('PHYC', 'UNXH', 'UXPD'), ('PHYC', 'UXPD', 'UXPT'), ('PHYC', 'VDG', 'VVMD'),
  ('PHYC', 'VVOL', 'VFS'), ('PHYC', 'UNXH', 'VVM'), ('PHYC', 'MVSS', 'VMLV'),
  ('VDPT', 'VVMD', 'UXPT'), ('VVFS', 'VFS', 'VVOL'), ('LVPD', 'VMLV', 'VMPD');

INSERT INTO attr_name(name, id) VALUES
  ('MountPoint', 3500), ('DeviceName', 3501), ('FileSystemType', 3502), ('OptionList', 3503),
  ('DumpLevel', 3504), ('FSCKOrder', 3505), ('BlockCount', 3506), ('BytesPerBlock', 3507),
  ('FileCount', 3508), ('UsedBlocks', 3509), ('MountDateTime', 3510),
  ('Size', 3511), ('BytesPerUnit', 3512),
  ('BytesPerSector', 3513), ('SectorsPerTrack', 3514), ('TracksPerCylinder', 3515), ('Cylinders', 3516),
  ('Sectors', 3517), ('RPM', 3518), ('Interleave', 3519), ('TrackSkew', 3520), ('CylinderSkew', 3521),
  ('HeadSwitch', 3522),
  ('VendorName', 3523), ('PartNumber', 3524), ('RevisionNumber', 3525), ('SerialNumber', 3526),
  ('DriveData', 3527),
  ('ID', 3528), ('Length', 3529), ('KernelState', 3530), ('NumberofColumns', 3531), ('Width', 3532),
  ('Mode', 3533), ('Column', 3534),
  ('PrivateRegionLength', 3535), ('PublicRegionLength', 3536), ('Spare', 3537), ('Volatile', 3538),
  ('Usetype', 3539), ('ReadPolicy', 3540), ('PreferredPlex', 3541), ('User', 3542), ('Group', 3543),
  ('Writeback', 3544), ('LogType', 3545), ('LogLength', 3546), ('VolumeMax', 3547), ('SubDiskMax', 3548),
  ('ReadCount', 3549), ('ReadBlocks', 3550), ('ReadAvgTime', 3551), ('WriteCount', 3552),
  ('WriteBlocks', 3553), ('WriteAvgTime', 3554), ('ReadFailures', 3555), ('WriteFailures', 3556),
  ('CorrectedReadFail', 3557), ('CorrectedWriteFail', 3558),
  ('KernelIOCountMax', 3559), ('IODelayDefault', 3560), ('ParallelIOMax', 3561),
  ('KernelMapMemorySize', 3562), ('IOMemorySizeBase', 3563), ('IOMemorySizeMax', 3564),
  ('MemoryChunkSize', 3565), ('IOMax', 3566), ('RoundRobinMoveMax', 3567), ('ioctlMax', 3568),
  ('SpecialIOMax', 3569),
  ('DRLRegionMax', 3570), ('DRLVolumeRegionMin', 3571), ('RecoveryChkptDefault', 3572),
  ('ReconstructOperMax', 3573), ('TraceBufferLimit', 3574), ('TraceSingleBufSizeMax', 3575),
  ('BufferDefaultSize', 3576), ('ErrorBufDefaultSize', 3577), ('TraceOpenChannelMax', 3578),
  ('FilesystemName', 3579), ('DeviceID', 3580);

INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('UXFS', 'MountPoint', 'varchar', 255, NULL, 0), ('UXFS', 'DeviceName', 'varchar', 255, NULL, 0),
  ('UXFS', 'FileSystemType', 'varchar', 16, NULL, 0), ('UXFS', 'OptionList', 'varchar', 255, NULL, 0),
  ('UXFS', 'DumpLevel', 'int', 0, NULL, 0), ('UXFS', 'FSCKOrder', 'int', 0, NULL, 0),
  ('UXFS', 'BlockCount', 'int', 0, NULL, 0), ('UXFS', 'BytesPerBlock', 'int', 0, NULL, 0),
  ('UXFS', 'FileCount', 'int', 0, NULL, 0), ('UXFS', 'UsedBlocks', 'int', 0, NULL, 0),
  ('UXFS', 'MountDateTime', 'datetime', 0, NULL, 0),
  ('UXPT', 'Size', 'int', 0, NULL, 0), ('UXPT', 'Offset', 'int', 0, NULL, 0),
  ('UXPT', 'BytesPerUnit', 'int', 0, NULL, 0),
  ('UXPD', 'BytesPerSector', 'int', 0, NULL, 0), ('UXPD', 'SectorsPerTrack', 'int', 0, NULL, 0),
  ('UXPD', 'TracksPerCylinder', 'int', 0, NULL, 0), ('UXPD', 'Cylinders', 'int', 0, NULL, 0),
  ('UXPD', 'Sectors', 'int', 0, NULL, 0), ('UXPD', 'RPM', 'int', 0, NULL, 0),
  ('UXPD', 'Interleave', 'int', 0, NULL, 0), ('UXPD', 'TrackSkew', 'int', 0, NULL, 0),
  ('UXPD', 'CylinderSkew', 'int', 0, NULL, 0), ('UXPD', 'HeadSwitch', 'int', 0, NULL, 0),
  ('UXPD', 'VendorName', 'varchar', 32, NULL, 0), ('UXPD', 'PartNumber', 'varchar', 32, NULL, 0),
  ('UXPD', 'RevisionNumber', 'varchar', 16, NULL, 0), ('UXPD', 'SerialNumber', 'varchar', 32, NULL, 0),
  ('UXPD', 'DriveData', 'varchar', 64, NULL, 0),
  ('VDG', 'ID', 'varchar', 64, NULL, 0),
  ('VFS', 'Length', 'int', 0, NULL, 0),
  ('VPLX', 'Length', 'int', 0, NULL, 0), ('VPLX', 'State', 'varchar', 16, NULL, 0),
  ('VPLX', 'KernelState', 'varchar', 16, NULL, 0), ('VPLX', 'NumberofColumns', 'int', 0, NULL, 0),
  ('VPLX', 'Width', 'int', 0, NULL, 0), ('VPLX', 'Mode', 'varchar', 8, NULL, 0),
  ('VSD', 'Length', 'int', 0, NULL, 0), ('VSD', 'Layout', 'varchar', 16, NULL, 0),
  ('VSD', 'Column', 'int', 0, NULL, 0), ('VSD', 'Mode', 'varchar', 8, NULL, 0),
  ('VVMD', 'Length', 'int', 0, NULL, 0), ('VVMD', 'PrivateRegionLength', 'int', 0, NULL, 0),
  ('VVMD', 'PublicRegionLength', 'int', 0, NULL, 0), ('VVMD', 'Spare', 'varchar', 8, NULL, 0),
  ('VVMD', 'Volatile', 'varchar', 8, NULL, 0),
  ('VVOL', 'Length', 'int', 0, NULL, 0), ('VVOL', 'State', 'varchar', 16, NULL, 0),
  ('VVOL', 'KernelState', 'varchar', 16, NULL, 0), ('VVOL', 'Layout', 'varchar', 16, NULL, 0),
  ('VVOL', 'Usetype', 'varchar', 16, NULL, 0), ('VVOL', 'ReadPolicy', 'varchar', 16, NULL, 0),
  ('VVOL', 'PreferredPlex', 'varchar', 32, NULL, 0), ('VVOL', 'Mode', 'varchar', 8, NULL, 0),
  ('VVOL', 'User', 'varchar', 16, NULL, 0), ('VVOL', 'Group', 'varchar', 16, NULL, 0),
  ('VVOL', 'Writeback', 'varchar', 8, NULL, 0), ('VVOL', 'LogType', 'varchar', 16, NULL, 0),
  ('VVOL', 'LogLength', 'int', 0, NULL, 0),
  ('VVM', 'VolumeMax', 'int', 0, NULL, 0), ('VVM', 'SubDiskMax', 'int', 0, NULL, 0),
  ('VMLV', 'FilesystemName', 'varchar', 64, NULL, 0),
  ('VMPD', 'DeviceID', 'varchar', 8, NULL, 0);
-- The counters: plexes have eight, sub disks six, volumes ten.
INSERT INTO attribute(cid, name, type, length, defval, flags)
  SELECT c.cid, a.name, 'int', 0, NULL, 0
  FROM (SELECT 'VPLX' AS cid, 8 AS n UNION ALL SELECT 'VSD', 6 UNION ALL SELECT 'VVOL', 10) c
  JOIN attr_name a ON a.id BETWEEN 3549 AND 3548 + c.n;
-- The volume manager's tunables.
INSERT INTO attribute(cid, name, type, length, defval, flags)
  SELECT 'VVM', name, 'int', 0, NULL, 0 FROM attr_name WHERE id BETWEEN 3559 AND 3578;

-- ---------------------------------------------------------------- objects
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('UXFS', 1, '/export/home', 'UNXH-1', 'PHYC'),
  ('UXPD', 1, 'c0t0d0', 'UNXH-1', 'PHYC'),
  ('UXPT', 1, 'c0t0d0s0', 'UXPD-1', 'PHYC'),
  ('UXPT', 2, 'c0t0d0s1', 'UXPD-1', 'PHYC'),
  ('UXPT', 3, 'c0t0d0s2', 'UXPD-1', 'PHYC'),
  ('VVMD', 1, 'disk01', 'VDG-1', 'PHYC'),
  ('VVMD', 2, 'disk02', 'VDG-1', 'PHYC'),
  ('VFS', 1, '/data', 'VVOL-1', 'PHYC'),
  ('VFS', 2, '/data/archive', 'VVOL-1', 'PHYC'),
  ('VFS', 3, '/scratch', 'VVOL-2', 'PHYC'),
  ('VVM', 1, 'vxconfigd', 'UNXH-1', 'PHYC'),
  ('VMLV', 1, 'LV01', 'MVSS-2', 'PHYC'),
  ('VMLV', 2, 'LV02', 'MVSS-2', 'PHYC'),
  ('VMPD', 2, 'DRIVE8', 'MVSS-2', 'RUNC');
-- disk01 lies on c0t0d0s0 (and on c0t0d0s1 after it); c0t0d0s2, disk02 and /scratch
-- are linked to nothing; LV01 has two drives, LV02 none.
INSERT INTO link(type, src, dst) VALUES
  ('VDPT', 'VVMD-1', 'UXPT-1'), ('VDPT', 'VVMD-1', 'UXPT-2'),
  ('VVFS', 'VFS-1', 'VVOL-1'), ('VVFS', 'VFS-2', 'VVOL-1'),
  ('LVPD', 'VMLV-1', 'VMPD-1'), ('LVPD', 'VMLV-1', 'VMPD-2');
INSERT INTO val(obj, attr, value) VALUES
  ('UXFS-1', 'MountPoint', '/export/home'), ('UXFS-1', 'DeviceName', '/dev/dsk/c0t0d0s7'),
  ('UXFS-1', 'FileSystemType', 'ufs'), ('UXFS-1', 'OptionList', 'rw,logging'), ('UXFS-1', 'DumpLevel', 1),
  ('UXFS-1', 'FSCKOrder', 2), ('UXFS-1', 'BlockCount', 1048576), ('UXFS-1', 'BytesPerBlock', 8192),
  ('UXFS-1', 'FileCount', 5120), ('UXFS-1', 'UsedBlocks', 524288),
  ('UXFS-1', 'MountDateTime', systime('2026-01-05 06:00:00')),
  ('UXPT-1', 'Size', 4096), ('UXPT-1', 'Offset', 0), ('UXPT-1', 'BytesPerUnit', 512),
  ('UXPT-2', 'Size', 8192), ('UXPT-2', 'Offset', 4096), ('UXPT-2', 'BytesPerUnit', 512),
  ('UXPD-1', 'BytesPerSector', 512), ('UXPD-1', 'SectorsPerTrack', 63), ('UXPD-1', 'TracksPerCylinder', 255),
  ('UXPD-1', 'Cylinders', 4863), ('UXPD-1', 'Sectors', 78125000), ('UXPD-1', 'RPM', 10000),
  ('UXPD-1', 'Interleave', 1), ('UXPD-1', 'TrackSkew', 0), ('UXPD-1', 'CylinderSkew', 0),
  ('UXPD-1', 'HeadSwitch', 0),
  ('UXPD-1', 'VendorName', 'SEAGATE'), ('UXPD-1', 'PartNumber', 'ST340014A'), ('UXPD-1', 'RevisionNumber', '3.06'),
  ('UXPD-1', 'SerialNumber', '5JX1A2B3'), ('UXPD-1', 'DriveData', 'SCSI-3'),
  ('VDG-1', 'ID', '1139832401.1025.unixhost1'), ('VDG-2', 'ID', '1139832402.1031.unixhost2'),
  ('VFS-1', 'Length', 2097152), ('VFS-2', 'Length', 1048576), ('VFS-3', 'Length', 524288),
  ('VVMD-1', 'Length', 35368272), ('VVMD-1', 'PrivateRegionLength', 2048),
  ('VVMD-1', 'PublicRegionLength', 35366224), ('VVMD-1', 'Spare', 'off'), ('VVMD-1', 'Type', 'sliced'),
  ('VVMD-1', 'Volatile', 'off'),
  ('VVMD-2', 'Length', 35368272), ('VVMD-2', 'Type', 'simple'),
  ('VVM-1', 'VolumeMax', 4096), ('VVM-1', 'SubDiskMax', 4096),
  ('VMLV-1', 'FilesystemName', '/vm/lv01'), ('VMLV-2', 'FilesystemName', '/vm/lv02'),
  ('VMPD-1', 'DeviceID', '0A02'), ('VMPD-2', 'DeviceID', 'FFFF'), ('VVOL-1', 'PreferredPlex', 'vol01-01');
INSERT INTO val(obj, attr, value)
  SELECT 'VPLX-' || obj_no, 'Length', 4194304 FROM objects WHERE cid = 'VPLX'
  UNION ALL SELECT 'VPLX-' || obj_no, 'State', 'ACTIVE' FROM objects WHERE cid = 'VPLX'
  UNION ALL SELECT 'VPLX-' || obj_no, 'KernelState', 'ENABLED' FROM objects WHERE cid = 'VPLX'
  UNION ALL SELECT 'VPLX-' || obj_no, 'NumberofColumns', 2 FROM objects WHERE cid = 'VPLX'
  UNION ALL SELECT 'VPLX-' || obj_no, 'Width', 128 FROM objects WHERE cid = 'VPLX'
  UNION ALL SELECT 'VPLX-' || obj_no, 'Mode', 'RW' FROM objects WHERE cid = 'VPLX'
  UNION ALL SELECT 'VSD-' || obj_no, 'Length', 2097152 FROM objects WHERE cid = 'VSD'
  UNION ALL SELECT 'VSD-' || obj_no, 'Layout', 'STRIPE' FROM objects WHERE cid = 'VSD'
  UNION ALL SELECT 'VSD-' || obj_no, 'Column', (obj_no - 1) % 2 FROM objects WHERE cid = 'VSD'
  UNION ALL SELECT 'VSD-' || obj_no, 'Mode', 'ENA' FROM objects WHERE cid = 'VSD'
  UNION ALL SELECT 'VVOL-' || obj_no, 'Length', 4194304 FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'State', 'ACTIVE' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'KernelState', 'ENABLED' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'Layout', 'STRIPE' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'Usetype', 'fsgen' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'ReadPolicy', 'SELECT' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'Mode', 'RW' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'User', 'root' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'Group', 'sys' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'Writeback', 'on' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'LogType', 'DRL' FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VVOL-' || obj_no, 'LogLength', 528 FROM objects WHERE cid = 'VVOL';
-- Counters and tunables: each a number of its own.
INSERT INTO val(obj, attr, value)
  SELECT o.cid || '-' || o.obj_no, a.name, o.obj_no * 1000 + a.id - 3548
  FROM objects o JOIN attr_name a ON a.id BETWEEN 3549 AND 3548 + CASE o.cid WHEN 'VPLX' THEN 8 WHEN 'VSD' THEN 6 ELSE 10 END
  WHERE o.cid IN ('VPLX', 'VSD', 'VVOL');
INSERT INTO val(obj, attr, value)
  SELECT 'VVM-1', name, id - 3500 FROM attr_name WHERE id BETWEEN 3559 AND 3578;

-- ---------------------------------------------------------------- methods
INSERT INTO method(id, name, descr) VALUES
  (3501, 'GetLVPDs', 'The physical drives of a VM logical volume'),
  (3502, 'LookupTargetDevice', 'The object a device id names');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('LookupTargetDevice', 1, 'device', 'varchar', 'Device id', ''),
  ('LookupTargetDevice', 2, 'class', 'varchar', 'Class of the device object', ''),
  ('LookupTargetDevice', 3, 'flags', 'int', 'Reserved, 0', '0');
INSERT INTO bind(cid, method) VALUES ('VMLV', 'GetLVPDs'), ('VMPD', 'LookupTargetDevice');

-- ---------------------------------------------------------------- pages
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 3501, 'Unix File System', 'ROOT-0', 'GENC'),
  ('PAGE', 3502, 'Unix Partition', 'ROOT-0', 'GENC'),
  ('PAGE', 3503, 'Disk Geometry', 'ROOT-0', 'GENC'),
  ('PAGE', 3504, 'Disk Manufacturer', 'ROOT-0', 'GENC'),
  ('PAGE', 3505, 'Veritas Disk Group', 'ROOT-0', 'GENC'),
  ('PAGE', 3506, 'Veritas File System', 'ROOT-0', 'GENC'),
  ('PAGE', 3507, 'Veritas Plex', 'ROOT-0', 'GENC'),
  ('PAGE', 3508, 'Veritas Sub Disk', 'ROOT-0', 'GENC'),
  ('PAGE', 3509, 'Veritas VM Disk', 'ROOT-0', 'GENC'),
  ('PAGE', 3510, 'Veritas Volume', 'ROOT-0', 'GENC'),
  ('PAGE', 3511, 'Veritas Volume Manager', 'ROOT-0', 'GENC'),
  ('PAGE', 3512, 'Plex Statistics', 'ROOT-0', 'GENC'),
  ('PAGE', 3513, 'Sub Disk Statistics', 'ROOT-0', 'GENC'),
  ('PAGE', 3514, 'Volume Statistics', 'ROOT-0', 'GENC'),
  ('PAGE', 3515, 'I/O Performance', 'ROOT-0', 'GENC'),
  ('PAGE', 3516, 'RAID Administration', 'ROOT-0', 'GENC'),
  ('PAGE', 3517, 'VM Logical Volume', 'ROOT-0', 'GENC'),
  ('PAGE', 3518, 'VM Physical Drive', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value)
  SELECT 'PAGE-' || p.no, 'FnName', p.fn FROM (
    SELECT 3501 AS no, 'CreatePgUnixFileSystem' AS fn UNION ALL SELECT 3502, 'CreatePgUnixPartition'
    UNION ALL SELECT 3503, 'CreatePgUXPDGeometry' UNION ALL SELECT 3504, 'CreatePgUXPDManufacturer'
    UNION ALL SELECT 3505, 'CreatePgVeritasDiskGroup' UNION ALL SELECT 3506, 'CreatePgVeritasFileSystem'
    UNION ALL SELECT 3507, 'CreatePgVeritasPlex' UNION ALL SELECT 3508, 'CreatePgVeritasSubDisk'
    UNION ALL SELECT 3509, 'CreatePgVeritasVMDisk' UNION ALL SELECT 3510, 'CreatePgVeritasVolume'
    UNION ALL SELECT 3511, 'CreatePgVeritasVolumeManager' UNION ALL SELECT 3512, 'CreatePgVPLXStatistics'
    UNION ALL SELECT 3513, 'CreatePgVSDStatistics' UNION ALL SELECT 3514, 'CreatePgVVOLStatistics'
    UNION ALL SELECT 3515, 'CreatePgVVMPerformance' UNION ALL SELECT 3516, 'CreatePgVVMRAIDAdministration'
    UNION ALL SELECT 3517, 'CreatePgVMLogicalVolume' UNION ALL SELECT 3518, 'CreatePgVMPhysicalDrive') p
  UNION ALL SELECT 'PAGE-' || obj_no, 'DLLName', 'veltrix.exe' FROM objects WHERE cid = 'PAGE' AND obj_no BETWEEN 3501 AND 3518;
-- A disk group (sample-model.sql leaves it out), the volume manager and the
-- VM volumes and drives open with their own general pages; the other classes
-- show theirs after the common one.
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('UXFS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1'), ('UXFS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3501'),
  ('UXPT', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1'), ('UXPT', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3502'),
  ('UXPD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1'), ('UXPD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3503'),
  ('UXPD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3504'),
  ('VDG', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3505'),
  ('VFS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3506'),
  ('VPLX', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3507'), ('VPLX', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3512'),
  ('VSD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3508'), ('VSD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3513'),
  ('VVMD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1'), ('VVMD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3509'),
  ('VVOL', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3510'), ('VVOL', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3514'),
  ('VVM', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3511'), ('VVM', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3515'),
  ('VVM', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3516'),
  ('VMLV', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3517'),
  ('VMPD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3518');

-- ---------------------------------------------------------------- states
-- The disk groups, file systems, volume manager and VM volumes and drives
-- have states of their own (STTP-3590 to 3599), listed by their classes'
-- "States" and shown in the desired-state boxes of their general pages.
INSERT INTO link_type(code, descr, flags) VALUES
  ('VDG', 'States of Veritas disk groups', 1), ('VFS', 'States of Veritas file systems', 1),
  ('VVM', 'States of Veritas volume managers', 1), ('VMLV', 'States of VM logical volumes', 1),
  ('VMPD', 'States of VM physical drives', 1);
INSERT INTO permit(link_type, src, dst) VALUES
  ('VDG', 'STCR', 'STTP'), ('VFS', 'STCR', 'STTP'), ('VVM', 'STCR', 'STTP'), ('VMLV', 'STCR', 'STTP'),
  ('VMPD', 'STCR', 'STTP');
INSERT INTO state(cls, no, state, descr, flags) VALUES
  ('VDG', 3590, 'Imported', 'Disk group is imported', 3),
  ('VDG', 3591, 'Deported', 'Disk group is deported', 3),
  ('VFS', 3592, 'Mounted', 'File system is mounted', 3),
  ('VFS', 3593, 'Unmounted', 'File system is not mounted', 3),
  ('VVM', 3594, 'Running', 'Volume manager is running', 3),
  ('VVM', 3595, 'Stopped', 'Volume manager is stopped', 3),
  ('VMLV', 3596, 'Online', 'Logical volume is online', 3),
  ('VMLV', 3597, 'Offline', 'Logical volume is offline', 3),
  ('VMPD', 3598, 'Online', 'Drive is online', 3),
  ('VMPD', 3599, 'Offline', 'Drive is offline', 3);
INSERT INTO type_value(cid, name, value) VALUES
  ('VDG', 'States', 'VDG:STCR:STTP'), ('VFS', 'States', 'VFS:STCR:STTP'), ('VVM', 'States', 'VVM:STCR:STTP'),
  ('VMLV', 'States', 'VMLV:STCR:STTP'), ('VMPD', 'States', 'VMPD:STCR:STTP');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('VDG', 'States', 'VDG', 'STCR-1', 'STTP-3590'), ('VDG', 'States', 'VDG', 'STCR-1', 'STTP-3591'),
  ('VFS', 'States', 'VFS', 'STCR-1', 'STTP-3592'), ('VFS', 'States', 'VFS', 'STCR-1', 'STTP-3593'),
  ('VVM', 'States', 'VVM', 'STCR-1', 'STTP-3594'), ('VVM', 'States', 'VVM', 'STCR-1', 'STTP-3595'),
  ('VMLV', 'States', 'VMLV', 'STCR-1', 'STTP-3596'), ('VMLV', 'States', 'VMLV', 'STCR-1', 'STTP-3597'),
  ('VMPD', 'States', 'VMPD', 'STCR-1', 'STTP-3598'), ('VMPD', 'States', 'VMPD', 'STCR-1', 'STTP-3599');
-- Each object is in its first state, and wants to be.
INSERT INTO val(obj, attr, value)
  SELECT o.cid || '-' || o.obj_no, a.name, o.cid || '/STCR-1/STTP-' || c.first || '/T/State'
  FROM objects o
  JOIN (SELECT 'VDG' AS cid, 3590 AS first UNION ALL SELECT 'VFS', 3592 UNION ALL SELECT 'VVM', 3594
        UNION ALL SELECT 'VMLV', 3596 UNION ALL SELECT 'VMPD', 3598) c ON c.cid = o.cid,
  (SELECT 'CurrentState' AS name UNION ALL SELECT 'DesiredState') a;

-- ---------------------------------------------------------------- upload settings
-- The performance monitors with their vendors, products and logons: a
-- password is kept sealed by the server (hence its length) and never given
-- back. OMEGA1's console-trap job runs, it is active and has a vendor and a
-- product; OMEGA2 is inactive and has neither.
INSERT INTO attr_name(name, id) VALUES
  ('UploadUserID', 3581), ('UploadPassword', 3582), ('OmegamonUserID', 3583), ('OmegamonPassword', 3584),
  ('ConsoleTrapStatus', 3585), ('SysplexResource', 3586), ('ApplID', 3587), ('PerfMonVendor', 3588),
  ('PerfMonProduct', 3589);
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('OMEG', 3507, 'Performance Monitor', 'MNO2', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('OMEG', 'LargeIconName', '#434'), ('OMEG', 'SmallIconName', '#434'),
  ('OMEG', 'LargeDeletedIconName', '#534'), ('OMEG', 'SmallDeletedIconName', '#534'),
  ('OMEG', 'AttributePages', 'APGS:ROOT:PAGE');
INSERT INTO permit(link_type, src, dst) VALUES ('PHYC', 'BUSC', 'OMEG');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('OMEG', 'ConsoleTrapStatus', 'int', 0, '0', 0), ('OMEG', 'SysplexResource', 'byte', 0, '0', 0),
  ('OMEG', 'ApplID', 'varchar', 8, NULL, 0), ('OMEG', 'PerfMonVendor', 'int', 0, '0', 0),
  ('OMEG', 'PerfMonProduct', 'int', 0, '0', 0), ('OMEG', 'OmegamonUserID', 'varchar', 8, NULL, 0),
  ('OMEG', 'OmegamonPassword', 'varchar', 255, NULL, 0), ('OMEG', 'UploadUserID', 'varchar', 8, NULL, 0),
  ('OMEG', 'UploadPassword', 'varchar', 255, NULL, 0);
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (3500, 'ConsoleTrapStatus', 'States of a console-trap job', 'int', '', 0),
  (3501, 'MFPerfMonVendor', 'Vendors of mainframe performance monitors', 'int', '', 0),
  (3502, 'UnknownMonitor', 'Products of an unknown vendor', 'int', '', 0),
  (3503, 'CandleMonitors', 'Products of the first vendor', 'int', '', 0),
  (3504, 'LandmarkMonitors', 'Products of the second vendor', 'int', '', 0);
-- Lists show a value's description; a vendor's other text names the
-- enumeration of its products.
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (3500, 'Unregistered', 0, 'Not Registered', 0, 'Not Registered', '', '', 0),
  (3500, 'Registered', 1, 'Registered', 1, 'Registered', '', '', 0),
  (3501, 'None', 0, '<None>', 0, '', '', '', 0),
  (3501, 'Candle', 1, 'Candle', 1, 'CandleMonitors', '', '', 0),
  (3501, 'Landmark', 2, 'Landmark', 2, 'LandmarkMonitors', '', '', 0),
  (3501, 'Other', 3, 'Other', 3, '', '', '', 0),
  (3502, 'Unknown', 0, '<Unknown>', 0, '<Unknown>', '', '', 0),
  (3503, 'None', 0, '<None>', 0, '<None>', '', '', 0),
  (3503, 'OMEGAMON II for MVS', 1, 'OMEGAMON II for MVS', 1, 'OMEGAMON II for MVS', '', '', 0),
  (3503, 'OMEGAMON for CICS', 2, 'OMEGAMON for CICS', 2, 'OMEGAMON for CICS', '', '', 0),
  (3504, 'None', 0, '<None>', 0, '<None>', '', '', 0),
  (3504, 'Performance Management', 1, 'Performance Management for MVS', 1, 'Performance Management for MVS', '', '', 0);
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('OMEG', 1, 'OMEGA1', 'BUSC-1', 'PHYC'),
  ('OMEG', 2, 'OMEGA2', 'BUSC-1', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('OMEG-1', 'ApplID', 'OMEGMV1'), ('OMEG-1', 'PerfMonVendor', 1), ('OMEG-1', 'PerfMonProduct', 1),
  ('OMEG-1', 'OmegamonUserID', 'OPER1'), ('OMEG-1', 'ConsoleTrapStatus', 1), ('OMEG-1', 'SysplexResource', 1),
  ('OMEG-1', 'CurrentState', 'CICS/STCR-1/STTP-9/T/State'),
  ('OMEG-2', 'CurrentState', 'UNXH/STCR-1/STTP-58/T/State');
INSERT INTO method(id, name, descr) VALUES
  (3503, 'SendMVSRegisterObjects', 'Register the objects of a system with its console-trap job'),
  (3504, 'SendMVSOmegamonConnect', 'Connect, disconnect or recycle a performance monitor');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('SendMVSRegisterObjects', 1, 'bRegister', 'int', '1 register, 0 unregister', '1'),
  ('SendMVSOmegamonConnect', 1, 'action', 'int', '1 connect, 2 disconnect, 3 recycle', '1');
INSERT INTO bind(cid, method) VALUES ('OMEG', 'SendMVSRegisterObjects'), ('OMEG', 'SendMVSOmegamonConnect');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 3519, 'Upload Security', 'ROOT-0', 'GENC'),
  ('PAGE', 3520, 'Performance Monitor', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-3519', 'FnName', 'CreatePgUploadSecurity'), ('PAGE-3519', 'DLLName', 'veltrix.exe'),
  ('PAGE-3520', 'FnName', 'CreatePgUploadOmegamon'), ('PAGE-3520', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('OMEG', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1'), ('OMEG', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3520');

-- ---------------------------------------------------------------- monitor logins
-- A monitored resource (is-a "OMGR") reaches the performance monitor through
-- a login object ("OMGL", held by an "ATRC" link) whose number it keeps in
-- "OmegamonLoginID"; an operating system ("OS") keeps its logons beside it.
-- MVSRES1 has a login, MVSRES2 none and is inactive; MVSRES3 names a login
-- that is not there, MVSRES4 is inactive with a login, MVSRES5 is active
-- without one;
-- NODEHOST1 has a login whose APPLID is empty and whose status has no text,
-- NODEHOST2 none. The interval is a time of day with year,
-- month and day 0. "CreateOmegamonLogin" makes a login and names it in one
-- change.
INSERT INTO attr_name(name, id) VALUES
  ('OmegamonLoginID', 3590), ('LogonToLocalPM', 3591), ('LastOmegamonUserAction', 3592),
  ('LastOmegamonStatus', 3593), ('UploadHost', 3594), ('UploadEnabled', 3595);
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('OMGR', 3508, 'Monitored Resource', 'MNO2', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('OMGR', 'LargeIconName', '#435'), ('OMGR', 'SmallIconName', '#435'),
  ('OMGR', 'LargeDeletedIconName', '#535'), ('OMGR', 'SmallDeletedIconName', '#535'),
  ('OMGR', 'AttributePages', 'APGS:ROOT:PAGE'), ('OS', 'AttributePages', 'APGS:ROOT:PAGE');
INSERT INTO permit(link_type, src, dst) VALUES ('PHYC', 'BUSC', 'OMGR');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('OMGL', 'LastOmegamonUserAction', 'int', 0, '0', 0), ('OMGL', 'LastOmegamonStatus', 'int', 0, '0', 0),
  ('OMGR', 'OmegamonLoginID', 'ulong', 0, '0', 0), ('OMGR', 'LogonToLocalPM', 'byte', 0, '1', 0),
  ('OS', 'OmegamonLoginID', 'ulong', 0, '0', 0), ('OS', 'LogonToLocalPM', 'byte', 0, '1', 0),
  ('OS', 'OmegamonUserID', 'varchar', 8, NULL, 0), ('OS', 'OmegamonPassword', 'varchar', 255, NULL, 0),
  ('OS', 'UploadUserID', 'varchar', 8, NULL, 0), ('OS', 'UploadPassword', 'varchar', 255, NULL, 0),
  ('OS', 'UploadHost', 'varchar', 255, NULL, 0), ('OS', 'UploadEnabled', 'byte', 0, '0', 0);
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (3505, 'OmegamonStatus', 'States of a performance monitor login', 'int', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (3505, 'NotConnected', 0, 'Not Connected', 0, 'Not Connected', '', '', 0),
  (3505, 'Connected', 1, 'Connected', 1, 'Connected', '', '', 0),
  (3505, 'LogonFailed', 2, 'Logon Failed', 2, 'Logon Failed', '', '', 0);
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('OMGR', 1, 'MVSRES1', 'BUSC-1', 'PHYC'),
  ('OMGR', 2, 'MVSRES2', 'BUSC-1', 'PHYC'),
  ('OMGR', 3, 'MVSRES3', 'BUSC-1', 'PHYC'),
  ('OMGR', 4, 'MVSRES4', 'BUSC-1', 'PHYC'),
  ('OMGR', 5, 'MVSRES5', 'BUSC-1', 'PHYC'),
  ('OMGL', 1, '', 'OMGR-1', 'ATRC'),
  ('OMGL', 2, '', 'OS-1', 'ATRC'),
  ('OMGL', 3, '', 'OMGR-4', 'ATRC');
INSERT INTO val(obj, attr, value) VALUES
  ('OMGR-1', 'CurrentState', 'CICS/STCR-1/STTP-9/T/State'), ('OMGR-1', 'OmegamonLoginID', 1),
  ('OMGR-1', 'LogonToLocalPM', 0),
  ('OMGR-2', 'CurrentState', 'UNXH/STCR-1/STTP-58/T/State'),
  ('OMGR-3', 'CurrentState', 'CICS/STCR-1/STTP-9/T/State'), ('OMGR-3', 'OmegamonLoginID', 99),
  ('OMGR-4', 'CurrentState', 'UNXH/STCR-1/STTP-58/T/State'), ('OMGR-4', 'OmegamonLoginID', 3),
  ('OMGR-5', 'CurrentState', 'CICS/STCR-1/STTP-9/T/State'), ('OMGR-5', 'OmegamonLoginID', 0),
  ('OMGL-3', 'OmegamonApplID', 'OMEGRES4'),
  ('OMGL-1', 'OmegamonApplID', 'OMEGRES1'), ('OMGL-1', 'LogicalRows', 500), ('OMGL-1', 'LastOmegamonStatus', 1),
  ('OMGL-1', 'Interval', X'000000000000000000000F0000000000'),
  ('OS-1', 'OmegamonLoginID', 2), ('OS-1', 'OmegamonUserID', 'OPER3'), ('OS-1', 'UploadUserID', 'UPLD3'),
  ('OS-1', 'UploadHost', 'upload-1.example.net'), ('OS-1', 'UploadEnabled', 1),
  ('OMGL-2', 'LastOmegamonStatus', 7);
INSERT INTO method(id, name, descr) VALUES
  (3505, 'CreateOmegamonLogin', 'Make the monitor login of a resource and name it in the resource');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('CreateOmegamonLogin', 1, 'applid', 'varchar', 'APPLID of the monitor', ''),
  ('CreateOmegamonLogin', 2, 'interval', 'varchar', 'Sampling interval, HH:MM:SS', '00:00:00'),
  ('CreateOmegamonLogin', 3, 'rows', 'int', 'Logical rows, 0 to 20000', '0');
INSERT INTO bind(cid, method) VALUES
  ('OMGR', 'CreateOmegamonLogin'), ('OS', 'CreateOmegamonLogin'),
  ('OMGR', 'SendMVSOmegamonConnect'), ('OS', 'SendMVSOmegamonConnect');
-- The console-trap part of a resource's login page (Register, Unregister,
-- the status and the sysplex switch) is the performance monitor's.
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('OMGR', 'ConsoleTrapStatus', 'int', 0, '0', 0), ('OMGR', 'SysplexResource', 'byte', 0, '0', 0);
INSERT INTO bind(cid, method) VALUES ('OMGR', 'SendMVSRegisterObjects');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 3521, 'Monitor Login', 'ROOT-0', 'GENC'),
  ('PAGE', 3522, 'Monitor Login', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-3521', 'FnName', 'CreatePgUploadOmegamonLogin'), ('PAGE-3521', 'DLLName', 'veltrix.exe'),
  ('PAGE-3522', 'FnName', 'CreatePgUploadOSOmegamonLogin'), ('PAGE-3522', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('OMGR', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1'), ('OMGR', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3521'),
  ('OS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2818'), ('OS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3522');

-- ---------------------------------------------------------------- SMS configuration
-- The configuration of the SMS site the console reads, shown (never changed)
-- on its own page; its service password is kept sealed like every password.
-- The SMS domain PELMORA of the sample inventory, for the SMS attributes page.
INSERT INTO attr_name(name, id) VALUES
  ('SiteServer', 3596), ('SiteDatabase', 3597), ('ServiceAccount', 3598), ('ServicePassword', 3599),
  ('PollingInterval', 3600);
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('SMSC', 3509, 'SMS Configuration', 'MNO2', 0),
  ('SMSD', 3510, 'SMS Domain', 'MNO2', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('SMSC', 'LargeIconName', '#721'), ('SMSC', 'SmallIconName', '#721'),
  ('SMSC', 'LargeDeletedIconName', '#821'), ('SMSC', 'SmallDeletedIconName', '#821'),
  ('SMSC', 'AttributePages', 'APGS:ROOT:PAGE'),
  ('SMSD', 'LargeIconName', '#722'), ('SMSD', 'SmallIconName', '#722'),
  ('SMSD', 'LargeDeletedIconName', '#822'), ('SMSD', 'SmallDeletedIconName', '#822');
INSERT INTO permit(link_type, src, dst) VALUES ('PHYC', 'SMSS', 'SMSC'), ('PHYC', 'SMSS', 'SMSD');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('SMSC', 'SiteServer', 'varchar', 64, NULL, 0), ('SMSC', 'SiteDatabase', 'varchar', 64, NULL, 0),
  ('SMSC', 'ServiceAccount', 'varchar', 32, NULL, 0), ('SMSC', 'ServicePassword', 'varchar', 255, NULL, 0),
  ('SMSC', 'PollingInterval', 'int', 0, '15', 0),
  ('SMSD', 'FolderID', 'varchar', 64, NULL, 0), ('SMSD', 'ContainerType', 'varchar', 16, NULL, 0);
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('SMSC', 1, 'Site A01 Configuration', 'SMSS-1', 'PHYC'),
  ('SMSC', 2, 'Site B02 Configuration', 'SMSS-2', 'PHYC'),
  ('SMSD', 1, 'PELMORA', 'SMSS-1', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('SMSC-1', 'Desc', 'Inventory of the central site'), ('SMSC-1', 'SiteServer', 'SMSPRIMARY01'),
  ('SMSC-1', 'SiteDatabase', 'SMS'), ('SMSC-1', 'ServiceAccount', 'SMSSVC'),
  ('SMSC-1', 'CurrentState', 'CICS/STCR-1/STTP-9/T/State'),
  ('SMSC-2', 'Desc', 'Inventory of the branch office'), ('SMSC-2', 'SiteServer', 'SMSBRANCH02'),
  ('SMSD-1', 'FolderID', 'A01|PELMORA'), ('SMSD-1', 'ContainerType', 'Domain');
INSERT INTO obj(cid, no, name, parent, link) VALUES ('PAGE', 3523, 'SMS Configuration', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-3523', 'FnName', 'CreatePgSMSConfiguration'), ('PAGE-3523', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES ('SMSC', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3523');
