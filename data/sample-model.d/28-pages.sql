-- The attribute pages of CICS files, logical volumes, CICS transactions
-- and CICS regions: the page objects the classes name, the discovered
-- values of the transactions with their registration, the disk volumes and
-- VM drives a logical volume's host text leads to, and the regions' files,
-- delays, MAS types and aggregation folder.
--
-- Attribute ids, class numbers, enumeration ids and method ids 2800-2899,
-- and page objects from PAGE-2801 are this file's.

INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 2801, 'CICS File', 'ROOT-0', 'GENC'),
  ('PAGE', 2802, 'Logical Volume', 'ROOT-0', 'GENC'),
  ('PAGE', 2803, 'CICS Transaction', 'ROOT-0', 'GENC'),
  ('PAGE', 2804, 'CICS Region', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2801', 'FnName', 'CreatePgFiles'), ('PAGE-2801', 'DLLName', 'veltrix.exe'),
  ('PAGE-2802', 'FnName', 'CreatePgLogicalVolume'), ('PAGE-2802', 'DLLName', 'veltrix.exe'),
  ('PAGE-2803', 'FnName', 'CreatePgTransaction'), ('PAGE-2803', 'DLLName', 'veltrix.exe'),
  ('PAGE-2804', 'FnName', 'CreatePgCICS'), ('PAGE-2804', 'DLLName', 'veltrix.exe');
-- Each of these classes shows its own general page instead of the common one.
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('FILE', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2801'),
  ('SYLV', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2802'),
  ('TRAN', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2803'),
  ('CICS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2804');

-- ---------------------------------------------------------------- transactions
INSERT INTO attr_name(name, id) VALUES
  ('TName', 2800), ('TPriority', 2801), ('TClass', 2802), ('TWASize', 2803), ('RegStatus', 2804);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('TRAN', 'TName', 'varchar', 4, NULL, 0),
  ('TRAN', 'TPriority', 'int', 0, NULL, 0),
  ('TRAN', 'TClass', 'varchar', 8, NULL, 0),
  ('TRAN', 'TWASize', 'int', 0, NULL, 0),
  ('TRAN', 'RegStatus', 'int', 0, NULL, 0);
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (2800, 'TranRegStatus', 'Registration of CICS transactions', 'int', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (2800, 'Unregistered', 0, 'Not monitored', 0, 'Unregistered', '', '', 0),
  (2800, 'Registered', 1, 'Monitored', 1, 'Registered', '', '', 0),
  (2800, 'Excluded', 2, 'Never monitored', 2, 'Excluded', '', '', 0);
-- The discovered values of every transaction; the first of each region is
-- registered, one has a registration the enumeration does not hold.
INSERT INTO val(obj, attr, value)
  SELECT 'TRAN-' || obj_no, 'TName', name FROM objects WHERE cid = 'TRAN'
  UNION ALL SELECT 'TRAN-' || obj_no, 'TPriority', CASE WHEN obj_no = 1 THEN 250 ELSE obj_no % 255 END
    FROM objects WHERE cid = 'TRAN'
  UNION ALL SELECT 'TRAN-' || obj_no, 'TClass', 'DFHTCL' || (obj_no % 10) FROM objects WHERE cid = 'TRAN'
  UNION ALL SELECT 'TRAN-' || obj_no, 'TWASize', CASE WHEN obj_no = 1 THEN 0 ELSE obj_no * 16 END
    FROM objects WHERE cid = 'TRAN'
  UNION ALL SELECT 'TRAN-' || obj_no, 'RegStatus', CASE WHEN obj_no = 2 THEN 9 WHEN obj_no % 10 = 1 THEN 1 ELSE 0 END
    FROM objects WHERE cid = 'TRAN';

-- ---------------------------------------------------------------- logical volumes and their hosts
-- A logical volume's description names its host: a disk volume by its
-- serial ("PRD001"), or a VM drive as "<system>/<minidisk>/<drive>".
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('DASD', 2800, 'Disk Volume', 'MNO2', 0),
  ('VMPD', 2801, 'VM Physical Drive', 'MNO2', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('DASD', 'LargeIconName', '#408'), ('DASD', 'SmallIconName', '#408'),
  ('DASD', 'LargeDeletedIconName', '#508'), ('DASD', 'SmallDeletedIconName', '#508'),
  ('VMPD', 'LargeIconName', '#408'), ('VMPD', 'SmallIconName', '#408'),
  ('VMPD', 'LargeDeletedIconName', '#508'), ('VMPD', 'SmallDeletedIconName', '#508');
INSERT INTO permit(link_type, src, dst) VALUES ('RUNC', 'MVSS', 'DASD'), ('RUNC', 'MVSS', 'VMPD');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('DASD', 1, 'PRD001', 'MVSS-1', 'RUNC'),
  ('VMPD', 1, 'DRIVE7', 'MVSS-2', 'RUNC');
INSERT INTO val(obj, attr, value) VALUES
  ('SYLV-1', 'Desc', 'PRD001'),
  ('SYLV-2', 'Desc', 'SYSB/VM01/DRIVE7');

INSERT INTO method(id, name, descr) VALUES
  (2801, 'LookupDASD', 'The disk volume of a volume serial'),
  (2802, 'LookupVMPD', 'The VM drive of a host');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('LookupDASD', 1, 'volume', 'varchar', 'Volume serial', ''),
  ('LookupDASD', 2, 'host', 'varchar', 'Host (unused)', ''),
  ('LookupDASD', 3, 'flags', 'int', 'Reserved, 0', '0'),
  ('LookupVMPD', 1, 'drive', 'varchar', 'Drive name', ''),
  ('LookupVMPD', 2, 'host', 'varchar', 'Host system', ''),
  ('LookupVMPD', 3, 'flags', 'int', 'Reserved, 0', '0');
INSERT INTO bind(cid, method) VALUES ('SYLV', 'LookupDASD'), ('SYLV', 'LookupVMPD');

-- ---------------------------------------------------------------- CICS regions and folders
-- A region's file counts, its start-up and shut-down delays in minutes and
-- its MAS type; the production regions belong to the aggregation folder
-- PAYMENTS of their CICSPlex, the test regions to none.
INSERT INTO attr_name(name, id) VALUES
  ('UnavailableFiles', 2810), ('TotalFiles', 2811), ('StartupDelay', 2812), ('ShutdownDelay', 2813),
  ('RegisteredFiles', 2814), ('UnregisteredFiles', 2815), ('MASTYPE', 2816),
  ('NamePattern', 2817), ('DescPattern', 2818), ('TypeMask', 2819), ('AggrPriority', 2820),
  ('LastReorgTime', 2821);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('CICS', 'UnavailableFiles', 'int', 0, '0', 0),
  ('CICS', 'TotalFiles', 'int', 0, '0', 0),
  ('CICS', 'StartupDelay', 'int', 0, '0', 0),
  ('CICS', 'ShutdownDelay', 'int', 0, '0', 0),
  ('CICS', 'RegisteredFiles', 'int', 0, '0', 0),
  ('CICS', 'UnregisteredFiles', 'int', 0, '0', 0),
  ('CICS', 'MASTYPE', 'int', 0, '1', 0);
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (2801, 'CPSMMASTypes', 'Kinds of managed address spaces', 'int', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (2801, 'Local', 1, 'Local MAS', 0, 'Local', '', '', 0),
  (2801, 'Remote', 2, 'Remote MAS', 1, 'Remote', '', '', 0),
  (2801, 'CMAS', 4, 'CICSPlex SM address space', 2, 'CMAS', '', '', 0);

INSERT INTO class(cid, cno, label, isa, flags) VALUES ('CICF', 2802, 'CICS Folder', 'MNO2', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('CICF', 'LargeIconName', '#410'), ('CICF', 'SmallIconName', '#410'),
  ('CICF', 'LargeDeletedIconName', '#510'), ('CICF', 'SmallDeletedIconName', '#510');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('CICF', 'NamePattern', 'varchar', 64, NULL, 0),
  ('CICF', 'DescPattern', 'varchar', 64, NULL, 0),
  ('CICF', 'TypeMask', 'int', 0, '0', 0),
  ('CICF', 'AggrPriority', 'int', 0, '0', 0),
  ('CICF', 'LastReorgTime', 'datetime', 0, NULL, 0);
INSERT INTO meta_obj_attr_range(cid, attr_id, enum_id, flags) VALUES ('CICF', 2819, 2801, 0);
-- A folder hangs under its CICSPlex and lists its regions, which keep the
-- CICSPlex as their parent.
INSERT INTO link_type(code, descr, flags) VALUES
  ('CFLD', 'Aggregation folders of a CICSPlex', 1),
  ('FLDR', 'Regions of an aggregation folder', 0);
INSERT INTO permit(link_type, src, dst) VALUES ('CFLD', 'CIPX', 'CICF'), ('FLDR', 'CICF', 'CICS');
INSERT INTO obj(cid, no, name, parent, link) VALUES ('CICF', 1, 'PAYMENTS', 'CIPX-1', 'CFLD');
INSERT INTO link(type, src, dst) VALUES
  ('FLDR', 'CICF-1', 'CICS-1'), ('FLDR', 'CICF-1', 'CICS-2'), ('FLDR', 'CICF-1', 'CICS-3'), ('FLDR', 'CICF-1', 'CICS-4');
INSERT INTO val(obj, attr, value) VALUES
  ('CICF-1', 'Desc', 'Payment regions'), ('CICF-1', 'NamePattern', 'CICSP*'), ('CICF-1', 'DescPattern', '*'),
  ('CICF-1', 'TypeMask', 5), ('CICF-1', 'AggrPriority', 3);
INSERT INTO val(obj, attr, value)
  SELECT 'CICS-' || obj_no, 'TotalFiles', 4 FROM objects WHERE cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'UnavailableFiles', obj_no % 2 FROM objects WHERE cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'RegisteredFiles',
                   (SELECT count(*) FROM objects f JOIN links l ON l.dst_no = f.obj_no AND l.dst_cls = f.cls_no
                     WHERE f.cid = 'FILE' AND l.src_no = o.obj_no AND l.src_cls = o.cls_no AND f.obj_no % 3 = 1)
    FROM objects o WHERE o.cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'UnregisteredFiles',
                   (SELECT count(*) FROM objects f JOIN links l ON l.dst_no = f.obj_no AND l.dst_cls = f.cls_no
                     WHERE f.cid = 'FILE' AND l.src_no = o.obj_no AND l.src_cls = o.cls_no AND f.obj_no % 3 <> 1)
    FROM objects o WHERE o.cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'StartupDelay', 5 * obj_no FROM objects WHERE cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'ShutdownDelay', 10 FROM objects WHERE cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'MASTYPE', CASE WHEN obj_no = 6 THEN 2 ELSE 1 END FROM objects WHERE cid = 'CICS';

INSERT INTO method(id, name, descr) VALUES (2803, 'FindParentLinks', 'The links to an object and to its parents');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('FindParentLinks', 1, 'MaxGenerations', 'int', 'Generations of parents', '1');
INSERT INTO bind(cid, method) VALUES ('MNO2', 'FindParentLinks');
