-- The attribute pages of CICS files, logical volumes and CICS
-- transactions: the page objects the classes name, the discovered values
-- of the transactions with their registration, and the disk volumes and
-- VM drives a logical volume's host text leads to.
--
-- Attribute ids, class numbers, enumeration ids and method ids 2800-2899,
-- and page objects from PAGE-2801 are this file's.

INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 2801, 'CICS File', 'ROOT-0', 'GENC'),
  ('PAGE', 2802, 'Logical Volume', 'ROOT-0', 'GENC'),
  ('PAGE', 2803, 'CICS Transaction', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2801', 'FnName', 'CreatePgFiles'), ('PAGE-2801', 'DLLName', 'veltrix.exe'),
  ('PAGE-2802', 'FnName', 'CreatePgLogicalVolume'), ('PAGE-2802', 'DLLName', 'veltrix.exe'),
  ('PAGE-2803', 'FnName', 'CreatePgTransaction'), ('PAGE-2803', 'DLLName', 'veltrix.exe');
-- Each of the three classes shows its own general page instead of the common one.
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('FILE', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2801'),
  ('SYLV', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2802'),
  ('TRAN', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2803');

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
INSERT INTO permit(link_type, src, dst) VALUES ('PHYC', 'MVSS', 'DASD'), ('PHYC', 'MVSS', 'VMPD');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('DASD', 1, 'PRD001', 'MVSS-1', 'PHYC'),
  ('VMPD', 1, 'DRIVE7', 'MVSS-2', 'PHYC');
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
