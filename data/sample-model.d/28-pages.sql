-- The attribute pages of CICS files, logical volumes, CICS transactions
-- and CICS regions, aggregation folders, managed products and RODM
-- resources: the page objects the classes name, the discovered values of
-- the transactions with their registration, the disk volumes and VM drives
-- a logical volume's host text leads to, the regions' files, delays, MAS
-- types and aggregation folder, the RODM resources' registration and
-- management state, and what the SNMP hosts tell of themselves.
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
  ('DASD', 'LargeIconName', '#706'), ('DASD', 'SmallIconName', '#706'),
  ('DASD', 'LargeDeletedIconName', '#806'), ('DASD', 'SmallDeletedIconName', '#806'),
  ('VMPD', 'LargeIconName', '#707'), ('VMPD', 'SmallIconName', '#707'),
  ('VMPD', 'LargeDeletedIconName', '#807'), ('VMPD', 'SmallDeletedIconName', '#807');
INSERT INTO permit(link_type, src, dst) VALUES ('RUNC', 'MVSS', 'DASD'), ('RUNC', 'MVSS', 'VMPD');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('DASD', 1, 'PRD001', 'MVSS-1', 'RUNC'),
  ('VMPD', 1, 'DRIVE7', 'MVSS-2', 'RUNC');
INSERT INTO val(obj, attr, value) VALUES
  ('SYLV-1', 'Desc', 'PRD001'),
  ('SYLV-2', 'Desc', 'SYSB/VM01/DRIVE7');
-- Every other volume has its host too: SYSB's volumes are on its VM drive,
-- the others on the disk volume the systems share.
INSERT INTO val(obj, attr, value)
  SELECT 'SYLV-' || v.obj_no, 'Desc', CASE WHEN s.name = 'SYSB' THEN 'SYSB/VM01/DRIVE7' ELSE 'PRD001' END
    FROM objects v
    JOIN links l ON l.dst_no = v.obj_no AND l.dst_cls = v.cls_no AND l.link_type = 'PHYC'
    JOIN objects s ON s.obj_no = l.src_no AND s.cls_no = l.src_cls AND s.cid = 'MVSS'
   WHERE v.cid = 'SYLV' AND v.obj_no > 2;
-- The VM drive shows below its system in the trees (the disk volume shows
-- in the partition that runs it).
INSERT INTO link(type, src, dst, flags) VALUES ('RUNC', 'MVSS-2', 'VMPD-1', 3);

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
  -- DescPattern (2818) and TypeMask (2819) come with the aggregation rules (27-cics-status.sql)
  ('NamePattern', 2817), ('AggrPriority', 2820),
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
  ('CICF', 'LargeIconName', '#713'), ('CICF', 'SmallIconName', '#713'),
  ('CICF', 'LargeDeletedIconName', '#813'), ('CICF', 'SmallDeletedIconName', '#813');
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
-- The folder shows below its CICSPlex in the trees.
INSERT INTO link(type, src, dst, flags) VALUES ('CFLD', 'CIPX-1', 'CICF-1', 3);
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

-- ---------------------------------------------------------------- managed products
INSERT INTO attr_name(name, id) VALUES
  ('Product', 2830), ('Manufacturer', 2831), ('Version', 2832), ('EEhost', 2833), ('TCPHost', 2834);
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('GMSC', 2803, 'Managed Product', 'MNO2', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('GMSC', 'LargeIconName', '#717'), ('GMSC', 'SmallIconName', '#717'),
  ('GMSC', 'LargeDeletedIconName', '#817'), ('GMSC', 'SmallDeletedIconName', '#817');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('GMSC', 'Product', 'varchar', 64, NULL, 0),
  ('GMSC', 'Manufacturer', 'varchar', 64, NULL, 0),
  ('GMSC', 'Version', 'varchar', 16, NULL, 0),
  ('GMSC', 'EEhost', 'varchar', 64, NULL, 0),
  ('GMSC', 'TCPHost', 'varchar', 64, NULL, 0);
INSERT INTO permit(link_type, src, dst) VALUES ('RUNC', 'MVSS', 'GMSC');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('GMSC', 1, 'SCHEDULER', 'MVSS-1', 'RUNC'),
  ('GMSC', 2, 'MONITOR', 'MVSS-2', 'RUNC');
-- The monitor has no event-enablement host.
INSERT INTO val(obj, attr, value) VALUES
  ('GMSC-1', 'Product', 'Job Scheduler'), ('GMSC-1', 'Manufacturer', 'Orbis Data'), ('GMSC-1', 'Version', '4.2'),
  ('GMSC-1', 'EEhost', 'ee1.prod.example'), ('GMSC-1', 'TCPHost', 'sysa.prod.example'),
  ('GMSC-2', 'Product', 'Performance Monitor'), ('GMSC-2', 'Manufacturer', 'Orbis Data'), ('GMSC-2', 'Version', '1.0'),
  ('GMSC-2', 'TCPHost', 'sysb.prod.example');
-- The monitor shows below its system in the trees.
INSERT INTO link(type, src, dst, flags) VALUES ('RUNC', 'MVSS-2', 'GMSC-2', 3);

-- ---------------------------------------------------------------- RODM resources
-- Resources of the RODM data cache (RDMO), and the status-bearing kind of
-- them (RDSO) that also shows the management state.
INSERT INTO attr_name(name, id) VALUES
  ('NetworkID', 2841), ('RODMClass', 2842), ('RODMMyName', 2843),
  ('DisplayResourceName', 2844), ('RegistrationScope', 2845), ('RegistrationResponse', 2846),
  ('RegisterAction', 2847), ('operationalState', 2848), ('usageState', 2849), ('administrativeState', 2850),
  ('availabilityStatus', 2851), ('proceduralStatus', 2852), ('unknownStatus', 2853), ('nativeStatus', 2854);
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('RDMO', 2804, 'RODM Resource', 'MNO2', 0),
  ('RDSO', 2805, 'RODM Status Resource', 'RDMO', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('RDMO', 'LargeIconName', '#718'), ('RDMO', 'SmallIconName', '#718'),
  ('RDMO', 'LargeDeletedIconName', '#818'), ('RDMO', 'SmallDeletedIconName', '#818'),
  ('RDSO', 'LargeIconName', '#719'), ('RDSO', 'SmallIconName', '#719'),
  ('RDSO', 'LargeDeletedIconName', '#819'), ('RDSO', 'SmallDeletedIconName', '#819');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('RDMO', 'LatestDiscoveryDate', 'datetime', 0, NULL, 0),
  ('RDMO', 'NetworkID', 'varchar', 8, NULL, 0),
  ('RDMO', 'RODMClass', 'varchar', 32, NULL, 0),
  ('RDMO', 'RODMMyName', 'varchar', 64, NULL, 0),
  ('RDMO', 'DisplayResourceName', 'varchar', 64, NULL, 0),
  ('RDMO', 'RegistrationStatus', 'int', 0, '0', 0),
  ('RDMO', 'RegistrationScope', 'int', 0, '0', 0),
  ('RDMO', 'RegistrationResponse', 'int', 0, '0', 0),
  ('RDMO', 'RegisterAction', 'int', 0, '0', 0),
  ('RDMO', 'operationalState', 'int', 0, '0', 0),
  ('RDMO', 'usageState', 'int', 0, '0', 0),
  ('RDMO', 'administrativeState', 'int', 0, '0', 0),
  ('RDMO', 'availabilityStatus', 'int', 0, '0', 0),
  ('RDMO', 'proceduralStatus', 'int', 0, '0', 0),
  ('RDMO', 'unknownStatus', 'int', 0, '0', 0),
  ('RDMO', 'nativeStatus', 'int', 0, '0', 0);
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (2810, 'RODMRegistrationStatus', 'Registration of a RODM resource', 'int', '', 0),
  (2811, 'RODMRegistrationSelection', 'What to do with the registration', 'int', '', 0),
  (2812, 'RODMRegistrationScope', 'Which resources an action takes', 'int', '', 0),
  (2813, 'RODMResponseType', 'How the data cache answers', 'int', '', 0),
  (2814, 'RODMOperationalState', 'Operational states', 'int', '', 0),
  (2815, 'RODMUsageState', 'Usage states', 'int', '', 0),
  (2816, 'RODMAdministrativeState', 'Administrative states', 'int', '', 0),
  (2817, 'TrueFalse', 'Yes or no', 'int', '', 0),
  (2818, 'RODMNativeStatus', 'Native status of a resource', 'int', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (2810, 'NotRegistered', 0, 'Not registered', 0, 'Not Registered', '', '', 0),
  (2810, 'Registered', 1, 'Registered', 1, 'Registered', '', '', 0),
  (2810, 'Pending', 3, 'Registration pending', 2, 'Pending', '', '', 0),
  (2811, 'Deregister', 0, 'Deregister the resource', 0, 'Deregister', '', '', 0),
  (2811, 'Register', 1, 'Register the resource', 1, 'Register', '', '', 0),
  (2812, 'Resource', 0, 'This resource only', 0, 'Resource', '', '', 0),
  (2812, 'Children', 1, 'The resource and its children', 1, 'Children', '', '', 0),
  (2812, 'Subtree', 2, 'The whole subtree', 2, 'Subtree', '', '', 0),
  (2813, 'NO', 0, 'No response', 0, 'None', '', '', 0),
  (2813, 'EX', 1, 'Exception responses only', 1, 'Exceptions', '', '', 0),
  (2813, 'ALL', 2, 'Every response', 2, 'All', '', '', 0),
  (2814, 'Disabled', 0, 'Disabled', 0, 'Disabled', '', '', 0),
  (2814, 'Enabled', 1, 'Enabled', 1, 'Enabled', '', '', 0),
  (2815, 'Idle', 0, 'Idle', 0, 'Idle', '', '', 0),
  (2815, 'Active', 1, 'Active', 1, 'Active', '', '', 0),
  (2815, 'Busy', 2, 'Busy', 2, 'Busy', '', '', 0),
  (2816, 'Locked', 0, 'Locked', 0, 'Locked', '', '', 0),
  (2816, 'Unlocked', 1, 'Unlocked', 1, 'Unlocked', '', '', 0),
  (2816, 'ShuttingDown', 2, 'Shutting down', 2, 'Shutting Down', '', '', 0),
  (2817, 'False', 0, 'False', 0, 'False', '', '', 0),
  (2817, 'True', 1, 'True', 1, 'True', '', '', 0),
  (2818, 'Satisfactory', 0, 'Satisfactory', 0, 'Satisfactory', '', '', 0),
  (2818, 'Degraded', 1, 'Degraded', 1, 'Degraded', '', '', 0),
  (2818, 'Unsatisfactory', 2, 'Unsatisfactory', 2, 'Unsatisfactory', '', '', 0);
INSERT INTO permit(link_type, src, dst) VALUES ('RUNC', 'MVSS', 'RDMO'), ('RUNC', 'MVSS', 'RDSO');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('RDSO', 1, 'NETA.LU0001', 'MVSS-1', 'RUNC'),
  ('RDSO', 2, 'NETA.LU0002', 'MVSS-1', 'RUNC'),
  ('RDSO', 3, 'NETA.LU0003', 'MVSS-2', 'RUNC'),
  ('RDMO', 1, 'NETA.PU01', 'MVSS-1', 'RUNC');
INSERT INTO val(obj, attr, value) VALUES
  ('RDSO-1', 'LatestDiscoveryDate', systime('2026-03-14 02:10:00')), ('RDSO-1', 'NetworkID', 'NETA'),
  ('RDSO-1', 'RODMClass', 'GMFHS_Managed_Real_Objects_Class'), ('RDSO-1', 'RODMMyName', 'NETA.LU0001'),
  ('RDSO-1', 'DisplayResourceName', 'LU0001'), ('RDSO-1', 'RegistrationStatus', 0),
  ('RDSO-1', 'operationalState', 1), ('RDSO-1', 'usageState', 2), ('RDSO-1', 'administrativeState', 1),
  ('RDSO-1', 'availabilityStatus', 132), ('RDSO-1', 'proceduralStatus', 24),
  ('RDSO-1', 'unknownStatus', 0), ('RDSO-1', 'nativeStatus', 1),
  ('RDSO-2', 'NetworkID', 'NETA'), ('RDSO-2', 'RegistrationStatus', 3), ('RDSO-2', 'availabilityStatus', 0),
  ('RDSO-3', 'NetworkID', 'NETA'), ('RDSO-3', 'RegistrationStatus', 0),
  ('RDMO-1', 'NetworkID', 'NETA'), ('RDMO-1', 'RegistrationStatus', 1);
-- The resource of SYSB shows below its system in the trees, and so does
-- SYSA's first one, with its discovery data and status marks.
INSERT INTO link(type, src, dst, flags) VALUES ('RUNC', 'MVSS-2', 'RDSO-3', 3), ('RUNC', 'MVSS-1', 'RDSO-1', 3);

INSERT INTO method(id, name, descr) VALUES (2804, 'RODMRegister', 'Register or deregister a RODM resource');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('RODMRegister', 1, 'RegistrationStatus', 'int', '1 register, 0 deregister', '1'),
  ('RODMRegister', 2, 'RegistrationScope', 'int', 'Which resources', '0'),
  ('RODMRegister', 3, 'ResponseType', 'int', 'How the data cache answers', '1');
INSERT INTO bind(cid, method) VALUES ('RDMO', 'RODMRegister');

-- ---------------------------------------------------------------- pages of the folders, products and RODM resources
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 2805, 'CICS Folder', 'ROOT-0', 'GENC'),
  ('PAGE', 2806, 'Managed Product', 'ROOT-0', 'GENC'),
  ('PAGE', 2807, 'RODM', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2805', 'FnName', 'CreatePgCICSFolder'), ('PAGE-2805', 'DLLName', 'veltrix.exe'),
  ('PAGE-2806', 'FnName', 'CreatePgGMSC'), ('PAGE-2806', 'DLLName', 'veltrix.exe'),
  ('PAGE-2807', 'FnName', 'CreatePgRODM'), ('PAGE-2807', 'DLLName', 'veltrix.exe');
INSERT INTO type_value(cid, name, value) VALUES
  ('CICF', 'AttributePages', 'APGS:ROOT:PAGE'), ('GMSC', 'AttributePages', 'APGS:ROOT:PAGE'),
  ('RDMO', 'AttributePages', 'APGS:ROOT:PAGE'), ('RDSO', 'AttributePages', 'APGS:ROOT:PAGE');
-- A RODM resource shows the general page, then its RODM page.
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('CICF', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2805'),
  ('GMSC', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2806'),
  ('RDMO', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1'),
  ('RDMO', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2807'),
  ('RDSO', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1'),
  ('RDSO', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2807');

-- ---------------------------------------------------------------- network pages
-- Segments, subnets and SNMP hosts show their network attributes on a page
-- after the general one; a new subnet has no network name yet.
INSERT INTO attr_name(name, id) VALUES
  ('SNMPsysdescr', 2860), ('SNMPsyslocation', 2861), ('SNMPsysObjectID', 2862), ('SNMPsyscontact', 2863);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('SNHO', 'SNMPsysdescr', 'varchar', 254, NULL, 0),
  ('SNHO', 'SNMPsyslocation', 'varchar', 64, NULL, 0),
  ('SNHO', 'SNMPsysObjectID', 'varchar', 64, NULL, 0),
  ('SNHO', 'SNMPsyscontact', 'varchar', 64, NULL, 0);
INSERT INTO val(obj, attr, value)
  SELECT 'SNHO-' || obj_no, 'SNMPsysdescr', 'Edge ' || name || ' software 12.4' FROM objects WHERE cid = 'SNHO'
  UNION ALL SELECT 'SNHO-' || obj_no, 'SNMPsyslocation', 'Rack ' || obj_no FROM objects WHERE cid = 'SNHO'
  UNION ALL SELECT 'SNHO-' || obj_no, 'SNMPsysObjectID', '1.3.6.1.4.1.9.1.' || (100 + obj_no) FROM objects WHERE cid = 'SNHO'
  UNION ALL SELECT 'SNHO-' || obj_no, 'SNMPsyscontact', 'netops@example.net' FROM objects WHERE cid = 'SNHO';
INSERT INTO obj(cid, no, name, parent, link) VALUES ('IPSN', 3, '10.3.60.0', 'BUSC-1', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('IPSN-3', 'IPAddress', '10.3.60.0'), ('IPSN-3', 'IPSubnet', '255.255.252.0'), ('IPSN-3', 'IPStatus', 'Unmanaged'),
  ('IPSN-3', 'TopMSegmentCount', 0), ('IPSN-3', 'TopMInterfaceCount', 0);
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 2808, 'IP Segment', 'ROOT-0', 'GENC'),
  ('PAGE', 2809, 'IP Subnet', 'ROOT-0', 'GENC'),
  ('PAGE', 2810, 'SNMP Host', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2808', 'FnName', 'CreatePgSegment'), ('PAGE-2808', 'DLLName', 'veltrix.exe'),
  ('PAGE-2809', 'FnName', 'CreatePgSubnet'), ('PAGE-2809', 'DLLName', 'veltrix.exe'),
  ('PAGE-2810', 'FnName', 'CreatePgSNMPHost'), ('PAGE-2810', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('IPSG', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2808'),
  ('IPSN', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2809'),
  ('SNHO', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2810');

-- ---------------------------------------------------------------- interfaces
-- The interfaces of the segments, subnets and SNMP hosts are listed by
-- server methods as rows of the interface class; they are not objects of
-- the model of their own.
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('IPIF', 2806, 'IP Interface', 'MNO2', 0);
INSERT INTO attr_name(name, id) VALUES
  ('HostID', 2870), ('HostCIDNum', 2871), ('IPSubnetMask', 2872), ('SNMPiftype', 2873), ('SNMPifPhysAddr', 2874),
  ('SNMPifdescr', 2875), ('SegmentID', 2876), ('SegmentCID', 2877), ('SegmentName', 2878);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('IPIF', 'HostID', 'int', 0, NULL, 0),
  ('IPIF', 'HostCIDNum', 'int', 0, NULL, 0),
  ('IPIF', 'IPHostName', 'varchar', 64, NULL, 0),
  ('IPIF', 'IPAddress', 'varchar', 15, NULL, 0),
  ('IPIF', 'IPSubnetMask', 'varchar', 15, NULL, 0),
  ('IPIF', 'SNMPiftype', 'varchar', 32, NULL, 0),
  ('IPIF', 'SNMPifPhysAddr', 'varchar', 17, NULL, 0),
  ('IPIF', 'SNMPifdescr', 'varchar', 64, NULL, 0),
  ('IPIF', 'SegmentID', 'int', 0, NULL, 0),
  ('IPIF', 'SegmentCID', 'varchar', 4, NULL, 0),
  ('IPIF', 'SegmentName', 'varchar', 64, NULL, 0);
INSERT INTO method(id, name, descr) VALUES
  (2805, 'GetSegmentInterfaces', 'The interfaces of a segment with their hosts'),
  (2806, 'GetSubnetInterfaces', 'The interfaces of the segments of a subnet with their hosts'),
  (2807, 'GetInterfaces', 'The interfaces of an SNMP host with their segments');
INSERT INTO bind(cid, method) VALUES
  ('IPSG', 'GetSegmentInterfaces'), ('IPSN', 'GetSubnetInterfaces'), ('SNHO', 'GetInterfaces');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 2811, 'Associated Hosts (segment)', 'ROOT-0', 'GENC'),
  ('PAGE', 2812, 'Associated Hosts (subnet)', 'ROOT-0', 'GENC'),
  ('PAGE', 2813, 'Interfaces', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2811', 'FnName', 'CreatePgSegmentInterfaces'), ('PAGE-2811', 'DLLName', 'veltrix.exe'),
  ('PAGE-2812', 'FnName', 'CreatePgSubnetInterfaces'), ('PAGE-2812', 'DLLName', 'veltrix.exe'),
  ('PAGE-2813', 'FnName', 'CreatePgSNMPHostInterfaces'), ('PAGE-2813', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('IPSG', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2811'),
  ('IPSN', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2812'),
  ('SNHO', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2813');

-- ---------------------------------------------------------------- CMAS regions
-- The production CMAS runs on SYSC and serves both CICSPlexes; the test
-- CMAS has no physical parent and serves none.
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('CMAS', 2807, 'CMAS Region', 'MNO2', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('CMAS', 'LargeIconName', '#714'), ('CMAS', 'SmallIconName', '#714'),
  ('CMAS', 'LargeDeletedIconName', '#814'), ('CMAS', 'SmallDeletedIconName', '#814'),
  ('CMAS', 'AttributePages', 'APGS:ROOT:PAGE');
INSERT INTO attr_name(name, id) VALUES ('SystemName', 2880), ('JOBNAME', 2881);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('CMAS', 'SystemName', 'varchar', 8, NULL, 0),
  ('CMAS', 'APPLID', 'varchar', 8, NULL, 0),
  ('CMAS', 'JOBNAME', 'varchar', 8, NULL, 0);
INSERT INTO link_type(code, descr, flags) VALUES ('USEC', 'CICSPlex managed by a CMAS', 0);
INSERT INTO permit(link_type, src, dst) VALUES ('PHYC', 'MVSS', 'CMAS'), ('USEC', 'CIPX', 'CMAS'), ('RUNC', 'BUSC', 'CMAS');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('CMAS', 1, 'CMASP1', 'MVSS-3', 'PHYC'),
  ('CMAS', 2, 'CMAST1', 'BUSC-1', 'RUNC');
INSERT INTO link(type, src, dst) VALUES ('USEC', 'CIPX-1', 'CMAS-1'), ('USEC', 'CIPX-2', 'CMAS-1');
INSERT INTO val(obj, attr, value) VALUES
  ('CMAS-1', 'APPLID', 'CMASP1'), ('CMAS-1', 'JOBNAME', 'CMASP1J'),
  ('CMAS-2', 'APPLID', 'CMAST1'), ('CMAS-2', 'JOBNAME', 'CMAST1J');
INSERT INTO obj(cid, no, name, parent, link) VALUES ('PAGE', 2814, 'CMAS', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2814', 'FnName', 'CreatePgCMAS'), ('PAGE-2814', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES ('CMAS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2814');

-- ---------------------------------------------------------------- network nodes and their monitoring systems
-- A network node (SNNT) is monitored by an operating system (class OS) that
-- a complex holds. The complex PLEXN1 holds two such systems and the node
-- NETNODE1, monitored by the second; NETNODE2 runs on the first system
-- itself; NETNODE3 hangs under the business container, where no complex
-- offers a system. The nodes hang by "RUNC" links: they are no business
-- types, and neither are the systems and complexes that hold them.
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('OS', 2890, 'Operating System', 'MNO2', 0),
  ('SNNT', 2891, 'Network Node', 'MNO2', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('OS', 'LargeIconName', '#451'), ('OS', 'SmallIconName', '#451'),
  ('OS', 'LargeDeletedIconName', '#551'), ('OS', 'SmallDeletedIconName', '#551'),
  ('SNNT', 'LargeIconName', '#720'), ('SNNT', 'SmallIconName', '#720'),
  ('SNNT', 'LargeDeletedIconName', '#820'), ('SNNT', 'SmallDeletedIconName', '#820'),
  ('SNNT', 'AttributePages', 'APGS:ROOT:PAGE');
INSERT INTO attr_name(name, id) VALUES ('MonitoringOSID', 2890);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES ('SNNT', 'MonitoringOSID', 'ulong', 0, '0', 0);
INSERT INTO link_type(code, descr, flags) VALUES ('SNNT', 'States of network nodes', 1);
INSERT INTO permit(link_type, src, dst) VALUES
  ('SNNT', 'STCR', 'STTP'), ('CMPX', 'COMP', 'OS'),
  ('RUNC', 'COMP', 'SNNT'), ('RUNC', 'OS', 'SNNT'), ('RUNC', 'BUSC', 'SNNT');
INSERT INTO state(cls, no, state, descr, flags) VALUES
  ('SNNT', 2890, 'Running', 'Node is running', 3),
  ('SNNT', 2891, 'Stopped', 'Node is stopped', 3),
  ('SNNT', 2892, '<All States>', 'Any state', 4);
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('COMP', 3, 'PLEXN1', 'BUSC-1', 'CMPX'),
  ('OS', 1, 'NODEHOST1', 'COMP-3', 'CMPX'),
  ('OS', 2, 'NODEHOST2', 'COMP-3', 'CMPX'),
  ('SNNT', 1, 'NETNODE1', 'COMP-3', 'RUNC'),
  ('SNNT', 2, 'NETNODE2', 'OS-1', 'RUNC'),
  ('SNNT', 3, 'NETNODE3', 'BUSC-1', 'RUNC');
-- An operating system shows its own general page (listed with its login page).
INSERT INTO obj(cid, no, name, parent, link) VALUES ('PAGE', 2818, 'Operating System', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2818', 'FnName', 'CreatePgOperatingSystem'), ('PAGE-2818', 'DLLName', 'veltrix.exe');
INSERT INTO val(obj, attr, value) VALUES
  ('OS-1', 'Desc', 'Building 4, rack 12'), ('OS-2', 'Desc', 'Building 7, rack 3'),
  ('SNNT-1', 'MonitoringOSID', 2), ('SNNT-1', 'DesiredState', 'SNNT/STCR-1/STTP-2890/T/State'),
  ('SNNT-2', 'MonitoringOSID', 1), ('SNNT-3', 'MonitoringOSID', 0);
-- Each node is held by its link: it shows below its holder in the trees,
-- and that holder is its parent.
INSERT INTO link(type, src, dst, flags) VALUES
  ('RUNC', 'COMP-3', 'SNNT-1', 3), ('RUNC', 'OS-1', 'SNNT-2', 3), ('RUNC', 'BUSC-1', 'SNNT-3', 3);

-- Which classes may hold a class, for the network node page: the one
-- clause "WHERE cid = '<class>'" on the root.
INSERT INTO method(id, name, descr) VALUES (2808, 'QueryLinkChain', 'The link types and classes that may hold a class');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('QueryLinkChain', 1, 'WhereClause', 'varchar', 'WHERE cid = ''<class>''', '');
INSERT INTO bind(cid, method) VALUES ('ROOT', 'QueryLinkChain');
INSERT INTO obj(cid, no, name, parent, link) VALUES ('PAGE', 2815, 'Network Node', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2815', 'FnName', 'CreatePgSNNT'), ('PAGE-2815', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES ('SNNT', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2815');

-- ---------------------------------------------------------------- event log of Windows hosts
-- A Windows host shows the general page, then the system journal of the
-- computer the console runs on.
INSERT INTO obj(cid, no, name, parent, link) VALUES ('PAGE', 2816, 'Event Log', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2816', 'FnName', 'CreatePgNTEventViewer'), ('PAGE-2816', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES ('WNTH', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2816');

-- ---------------------------------------------------------------- CICSPlex aggregation rules
-- Beside the rule PAYRULE of the production CICSPlex, a disabled rule for
-- its test regions, and one rule of the test CICSPlex; the production
-- CICSPlex applied its rules last in March and deletes empty folders by
-- itself, the test CICSPlex never applied its rule.
INSERT INTO attr_name(name, id) VALUES
  ('LastAggrRuleUpdate', 2891), ('AutoDeleteEmptyFolders', 2892), ('NumRegions', 2896);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('CIPX', 'LastAggrRuleUpdate', 'datetime', 0, NULL, 0),
  ('CIPX', 'AutoDeleteEmptyFolders', 'int', 0, '0', 0),
  ('CIAR', 'NumRegions', 'varchar', 8, NULL, 0);
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('CIAR', 2, 'TESTREGIONS', 'CIPX-1', 'AGRL'),
  ('CIAR', 3, 'ALLTEST', 'CIPX-2', 'AGRL');
INSERT INTO val(obj, attr, value) VALUES
  ('CIPX-1', 'LastAggrRuleUpdate', systime('2026-03-10 06:00:00')), ('CIPX-1', 'AutoDeleteEmptyFolders', 1),
  ('CIAR-2', 'Desc', 'Test regions of production'), ('CIAR-2', 'Enabled', 0), ('CIAR-2', 'Priority', 2),
  ('CIAR-2', 'FolderName', 'TESTING'), ('CIAR-2', 'RegionNamePattern', 'CICST*'), ('CIAR-2', 'TypeMask', 1),
  ('CIAR-3', 'Enabled', 1), ('CIAR-3', 'Priority', 1), ('CIAR-3', 'FolderName', 'ALL'),
  ('CIAR-3', 'RegionNamePattern', '*'), ('CIAR-3', 'TypeMask', 1);
INSERT INTO method(id, name, descr) VALUES
  (2809, 'GetCICSPlexAggrRules', 'The aggregation rules of a CICSPlex'),
  (2810, 'RunCICSPlexAggrRules', 'Apply the aggregation rules of a CICSPlex');
INSERT INTO bind(cid, method) VALUES ('CIPX', 'GetCICSPlexAggrRules'), ('CIPX', 'RunCICSPlexAggrRules');
INSERT INTO obj(cid, no, name, parent, link) VALUES ('PAGE', 2817, 'Aggregation', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-2817', 'FnName', 'CreatePgCICSPlexAggregationRules'), ('PAGE-2817', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES ('CIPX', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-2817');
