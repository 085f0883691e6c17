-- The demo enterprise of the stand-in request server: the meta data (classes,
-- attributes, link types, permitted links, is-a chains, enumerations and
-- methods), the state vocabulary under the state-types root STCR-1, and a
-- sample enterprise of mainframe, CICS, batch, storage, network and
-- inventory objects arranged into lines of business.
--
-- Loaded by `qelreqsvr --init-sample` (and `--scale N` for a larger copy of
-- the same shape). The loader runs this file in one transaction through the
-- helper views below, which look up class numbers, attribute ids and value
-- types, so that every row here reads by name. A row that names an unknown
-- class, attribute, link type or object stops the load. After this file the
-- loader gives every object each attribute of its class that the file left
-- unset, with the attribute's default (its "defval", else zero or empty); a
-- defval 'NULL', as SQL writes a default of no value, leaves it without one.
--
-- Helper views (insert only):
--   attr_name(name, id)                     one id per attribute name
--   class(cid, cno, label, isa, flags)      a class, is-a its base class
--   attribute(cid, name, type, length, defval, flags)   an attribute of a class
--   static(cid, name, type, length, defval) an attribute of the class itself
--   type_value(cid, name, value)            the value of a class attribute
--   type_link(cid, name, link_type, src, dst)   a link of a class's link vector
--   link_type(code, descr, flags)
--   permit(link_type, src, dst)             a permitted link between classes
--   method(id, name, descr) / param(method, no, name, type, descr, defval)
--   bind(cid, method)                       the method runs on objects of cid
--   obj(cid, no, name, parent, link)        an object, with its parent link
--   val(obj, attr, value)                   an attribute value ('MVSS-1')
--   link(type, src, dst, flags)             a link between two objects
--   state(cls, no, state, descr, flags)     a state object STTP-no of cls
--   history(obj, srctime, current_state, desired_state, alert_state)
--                                           a past change of an object's state
-- and the function systime('YYYY-MM-DD hh:mm:ss') for date-time values.
--
-- Names that the console reads in two ways, and which way this file follows:
--   * Datasets are class DSN and CICS transactions class TRAN: the model
--     library lists the business types "LOBC", "LOB", "TRAN", "DSN" and
--     "FILE" by these codes, and the dataset views read "DSN/STCR-1/STTP".
--   * LOBL is a link type, not a class: a LOB entry (class LOB) stands for
--     its physical object through one "LOBL" link, which is what the model
--     library follows to find the physical object.
--   * PHYC is the link type of physical containment (a host system holds
--     its regions by PHYC or RUNC links; the business types are the classes
--     at either end of a permitted PHYC link). The business container that
--     holds the physical objects is BUSC object 1; there is no class PHYC.
--   * LOBC is both the class of the LOB container (object 1) and the link
--     type that holds LOB views under it.
--   * The property pages of a class are page objects (class PAGE, naming the
--     page's "FnName" and the file "DLLName" that makes it) listed in the
--     class's link vector "AttributePages" by APGS links from the root. The
--     sheet shows them in the order of their object numbers, and inserting an
--     object shows only the first, so the general page is PAGE-1.
--   * The exception priority page reads the class's link vector
--     "ExceptionCategories" (EXCL links to EXCA objects); a category lists
--     its exception types (class EXTY) in "ExceptionTypes" by EXTL links.
--
-- Link flags: 1 the source is the destination's parent, 2 the destination
-- is a child shown below the source (containment has both). Notes, recipient
-- lists, settings and the state vocabulary hang by links with flag 1 only,
-- as the console creates them; LOB entries point at their physical object
-- with flag 4.

-- ============================================================ attribute types
-- native_type is the value type of the model's variants: 1 byte, 2 short,
-- 4 long, 5 unsigned long, 7 double, 8 date, 9 text, 10 time, 11 link
-- attribute, 12 link-vector attribute, 13 system time.
INSERT INTO meta_attr_type(attr_type, name, descr, sql_type, default_size, format, native_name, native_type) VALUES
  (1, 'byte', 'One-byte flag or number', 'tinyint', 1, '', 'QELV_BYTE', 1),
  (2, 'short', 'Short number', 'smallint', 2, '', 'QELV_SHORT', 2),
  (3, 'int', 'Number', 'int', 4, '', 'QELV_LONG', 4),
  (4, 'ulong', 'Unsigned number', 'int', 4, '', 'QELV_ULONG', 5),
  (5, 'float', 'Floating-point number', 'float', 8, '', 'QELV_DOUBLE', 7),
  (6, 'varchar', 'Text', 'varchar', 255, '', 'QELV_QELString', 9),
  (7, 'date', 'Date', 'int', 4, '', 'QELV_QELDate', 8),
  (8, 'time', 'Time of day', 'int', 4, '', 'QELV_QELTime', 10),
  (9, 'link', 'Link attribute (a link path)', 'varchar', 255, '', 'QELV_QELLinkAttribute', 11),
  (10, 'linkv', 'Link-vector attribute (TYPE:SRC:DST)', 'varchar', 255, '', 'QELV_QELLinkVAttribute', 12),
  (11, 'datetime', 'Date and time', 'datetime', 16, '', 'QELV_QELSystemTime', 13);

-- ============================================================ link types
INSERT INTO link_type(code, descr, flags) VALUES
  ('PHYC', 'Physical containment', 3),
  ('LOBC', 'LOB views and their entries', 3),
  ('LOBL', 'LOB entry to its physical object', 4),
  ('GENC', 'Generic settings and vocabulary', 1),
  ('ATRC', 'Notes, recipient lists and settings of an object', 1),
  ('RUNC', 'Host system runs a CICS region', 0),
  ('FILC', 'Files of a CICS region', 1),
  ('VGSD', 'Sub-disk to its disk group', 0),
  ('VPXS', 'Sub-disk to its plex', 0),
  ('APGS', 'Property pages of a class', 0),
  ('EXCL', 'Exception categories of a class', 0),
  ('EXTL', 'Exception types of a category', 1),
  -- the state objects and threshold matrices of a class hang under STCR-1
  -- by a link type named after the class
  ('MVSS', 'States of MVS systems', 1), ('ASID', 'States of address spaces', 1),
  ('CICS', 'States of CICS regions', 1), ('TRAN', 'States of CICS transactions', 1),
  ('FILE', 'States of CICS files', 1), ('CIPX', 'States of CICSPlexes', 1),
  ('DSN', 'States of datasets', 1), ('MCAT', 'States of catalogs', 1),
  ('SYLV', 'States of logical volumes', 1), ('BCYS', 'States of batch cycle sets', 1),
  ('BTCY', 'States of batch cycles', 1), ('BATC', 'States of batch jobs', 1),
  ('BCJ', 'States of cycle jobs', 1), ('UNXH', 'States of Unix hosts', 1),
  ('WNTH', 'States of Windows hosts', 1);

-- ============================================================ classes
-- Class flags: 1 objects are only made from method result rows.
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('ROOT', 0, 'Root', NULL, 0),
  -- the state vocabulary and settings
  ('STCR', 1, 'State Types', 'ROOT', 0),
  ('STTP', 2, 'State', 'ROOT', 0),
  ('ALRS', 3, 'Alert State', 'ROOT', 0),
  ('OPRI', 4, 'Object Priority', 'ROOT', 0),
  ('PRI6', 5, 'Priority', 'ROOT', 0),
  ('PRMX', 6, 'Propagation Matrix', 'ROOT', 0),
  ('PRST', 7, 'Propagation Setting', 'ROOT', 0),
  ('PRBA', 8, 'Propagation Bucket Array', 'ROOT', 0),
  ('NOTE', 9, 'Note', 'ROOT', 0),
  ('NRCE', 10, 'Recipient List', 'ROOT', 0),
  ('OMGL', 15, 'Monitor Login', 'ROOT', 0),
  ('MROW', 16, 'Method Result Row', 'ROOT', 1),
  ('PAGE', 14, 'Property Page', 'ROOT', 0),
  ('EXCA', 18, 'Exception Category', 'ROOT', 0),
  ('EXTY', 19, 'Exception Type', 'ROOT', 0),
  -- managed objects
  ('MNO2', 17, 'Managed Object', 'ROOT', 0),
  ('LOBC', 11, 'LOB Views', 'ROOT', 0),
  ('LOB', 12, 'Line of Business', 'MNO2', 0),
  ('BUSC', 13, 'Business Container', 'ROOT', 0),
  ('MVSS', 20, 'MVS System', 'MNO2', 0),
  ('ASID', 21, 'Address Space', 'MNO2', 0),
  ('MCAT', 22, 'Catalog', 'MNO2', 0),
  ('DSN', 23, 'Dataset', 'MNO2', 0),
  ('SYLV', 24, 'Logical Volume', 'MNO2', 0),
  ('CIPX', 30, 'CICSPlex', 'MNO2', 0),
  ('CICS', 31, 'CICS Region', 'MNO2', 0),
  ('TRAN', 32, 'CICS Transaction', 'MNO2', 0),
  ('FILE', 33, 'CICS File', 'MNO2', 0),
  ('BCYS', 40, 'Batch Cycle Set', 'MNO2', 0),
  ('BTCY', 41, 'Batch Cycle', 'MNO2', 0),
  ('BATC', 42, 'Batch Job', 'MNO2', 0),
  ('BCJ', 43, 'Cycle Job', 'MNO2', 0),
  ('UNXH', 50, 'Unix Host', 'MNO2', 0),
  ('WNTH', 51, 'Windows Host', 'MNO2', 0),
  ('VDG', 52, 'Veritas Disk Group', 'MNO2', 0),
  ('VVOL', 53, 'Veritas Volume', 'MNO2', 0),
  ('VPLX', 54, 'Veritas Plex', 'MNO2', 0),
  ('VSD', 55, 'Veritas Sub-disk', 'MNO2', 0),
  ('IPSN', 60, 'IP Subnet', 'MNO2', 0),
  ('IPSG', 61, 'IP Segment', 'MNO2', 0),
  ('SNHO', 62, 'SNMP Host', 'MNO2', 0),
  ('SMSS', 70, 'SMS Site', 'MNO2', 0),
  ('SMSM', 71, 'SMS Machine', 'MNO2', 0);

-- ============================================================ attributes
-- One id per name; a name declared by several classes keeps its id (its
-- type may differ: "Priority" is the link of a managed object and the text
-- of a priority object).
INSERT INTO attr_name(name, id) VALUES
  ('name', 1), ('cid', 2), ('id', 3),
  ('Desc', 10), ('AlertState', 11), ('Priority', 12), ('CurrentState', 13), ('DesiredState', 14),
  ('HasOwnershipNote', 15), ('Notes', 16), ('Status', 17), ('Type', 18),
  ('ExceptionMatrix', 19), ('ChildEventMatrix', 20),
  ('State', 30), ('Flags', 31),
  ('AlertStateID', 40), ('PriorityID', 41), ('CurrentStateID', 42), ('DesiredStateID', 43),
  ('StateID', 44), ('value', 45),
  ('Max', 50), ('Count', 51), ('Red', 52), ('Yellow', 53), ('Green', 54),
  ('Critical', 55), ('High', 56), ('Medium', 57), ('Low', 58), ('Ignore', 59),
  ('Date', 60), ('Time', 61), ('UserID', 62), ('Subject', 63), ('Body', 64), ('ProblemID', 65),
  ('CreatorObjID', 66), ('CreatorCID', 67),
  ('DescendentCID', 70), ('DescendentID', 71), ('RecipientList', 72),
  ('OmegamonApplID', 75), ('LogicalRows', 76), ('Interval', 77),
  ('LinkedCID', 80), ('DeletedID', 81), ('DeletedCID', 82),
  ('SMFID', 100), ('Sysplex', 101), ('CPUBusy', 102), ('OSLevel', 103),
  ('JobName', 110), ('ASIDNumber', 111), ('CPUPercent', 112), ('ResourceType', 113),
  ('VolumeSerial', 120), ('DSOrg', 121), ('UsedTracks', 122), ('CatalogType', 123),
  ('DeviceAddress', 124), ('ProtectMode', 125), ('ModeLastUpdate', 126),
  ('CMASName', 130), ('APPLID', 131), ('Release', 132), ('MaxTasks', 133),
  ('TranID', 134), ('Program', 135), ('TranCount', 136),
  ('DDName', 137), ('Dataset', 138), ('EnableStatus', 140),
  ('schedule', 150), ('ScheduledStart', 151), ('JobClass', 152), ('ReturnCode', 153),
  ('KeyStatus', 154), ('LastRun', 155),
  ('HostName', 160), ('DiskCount', 161), ('SizeMB', 162), ('Layout', 163), ('Offset', 164),
  ('IPAddress', 170), ('IPSubnet', 171), ('IPStatus', 172), ('IPNetworkName', 173),
  ('TopMSegmentCount', 174), ('TopMInterfaceCount', 175), ('SegmentType', 176),
  ('IPHostName', 177), ('Vendor', 178),
  ('FolderID', 180), ('ContainerType', 181),
  -- attributes of the classes themselves
  ('AttributePages', 200), ('Order', 201), ('FnName', 202), ('SmallIconName', 203),
  ('LargeIconName', 204), ('SmallDeletedIconName', 205), ('LargeDeletedIconName', 206),
  ('FolderType', 207), ('LargeIconImage', 208), ('SmallIconImage', 209),
  ('DeletedLargeIconImage', 210), ('DeletedSmallIconImage', 211), ('States', 212),
  ('DLLName', 213), ('ExceptionCategories', 214), ('ExceptionTypes', 215), ('Exception', 216);

-- Attribute flags: 1 read again from the server before every read; 0x800
-- held by the object itself (its name, class and number), never stored as
-- a value.
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('ROOT', 'name', 'varchar', 254, NULL, 2048),
  ('ROOT', 'cid', 'varchar', 4, NULL, 2048),
  ('ROOT', 'id', 'ulong', 0, NULL, 2048),
  ('ROOT', 'Desc', 'varchar', 255, NULL, 0),
  -- every managed object
  ('MNO2', 'AlertState', 'link', 0, 'GENC/STCR-1/ALRS-1/T/Desc', 0),
  ('MNO2', 'Priority', 'link', 0, 'GENC/STCR-1/OPRI-3/T/Priority', 0),
  ('MNO2', 'CurrentState', 'link', 0, NULL, 0),
  ('MNO2', 'DesiredState', 'link', 0, NULL, 0),
  ('MNO2', 'HasOwnershipNote', 'byte', 0, '0', 0),
  ('MNO2', 'Notes', 'linkv', 0, 'ATRC:MNO2:NOTE', 0),
  ('MNO2', 'Status', 'varchar', 32, NULL, 0),
  ('MNO2', 'Type', 'varchar', 32, NULL, 0),
  ('MNO2', 'ExceptionMatrix', 'link', 0, NULL, 0),
  ('MNO2', 'ChildEventMatrix', 'link', 0, NULL, 0),
  -- the state vocabulary
  ('STTP', 'State', 'varchar', 32, NULL, 0),
  ('STTP', 'Flags', 'ulong', 0, '0', 0),
  ('OPRI', 'Priority', 'varchar', 32, NULL, 0),
  ('PRI6', 'Priority', 'varchar', 32, NULL, 0),
  -- the columns of method result rows
  ('MROW', 'AlertStateID', 'ulong', 0, NULL, 0),
  ('MROW', 'PriorityID', 'ulong', 0, NULL, 0),
  ('MROW', 'CurrentStateID', 'ulong', 0, NULL, 0),
  ('MROW', 'DesiredStateID', 'ulong', 0, NULL, 0),
  ('MROW', 'StateID', 'ulong', 0, NULL, 0),
  ('MROW', 'value', 'varchar', 255, NULL, 0),
  -- threshold matrices
  ('PRMX', 'Max', 'link', 0, NULL, 0),
  ('PRMX', 'Count', 'link', 0, NULL, 0),
  ('PRST', 'Red', 'link', 0, NULL, 0),
  ('PRST', 'Yellow', 'link', 0, NULL, 0),
  ('PRST', 'Green', 'link', 0, NULL, 0),
  -- a threshold nobody set has no value (0 would turn the state on the first event)
  ('PRBA', 'Critical', 'int', 0, 'NULL', 0),
  ('PRBA', 'High', 'int', 0, 'NULL', 0),
  ('PRBA', 'Medium', 'int', 0, 'NULL', 0),
  ('PRBA', 'Low', 'int', 0, 'NULL', 0),
  ('PRBA', 'Ignore', 'ulong', 0, '0', 0),
  -- notes and recipient lists
  ('NOTE', 'Date', 'date', 0, NULL, 0),
  ('NOTE', 'Time', 'time', 0, NULL, 0),
  ('NOTE', 'UserID', 'varchar', 32, NULL, 0),
  ('NOTE', 'Type', 'varchar', 32, NULL, 0),
  ('NOTE', 'Status', 'varchar', 32, NULL, 0),
  ('NOTE', 'Subject', 'varchar', 254, NULL, 0),
  ('NOTE', 'Body', 'varchar', 254, NULL, 0),
  ('NOTE', 'ProblemID', 'varchar', 32, NULL, 0),
  ('NOTE', 'CreatorObjID', 'ulong', 0, '0', 0),
  ('NOTE', 'CreatorCID', 'varchar', 4, NULL, 0),
  ('NRCE', 'DescendentCID', 'varchar', 4, NULL, 0),
  ('NRCE', 'DescendentID', 'ulong', 0, '0', 0),
  ('NRCE', 'RecipientList', 'varchar', 255, NULL, 0),
  ('OMGL', 'OmegamonApplID', 'varchar', 8, NULL, 0),
  ('OMGL', 'LogicalRows', 'int', 0, '0', 0),
  ('OMGL', 'Interval', 'datetime', 0, NULL, 0),
  -- property pages and exception categories
  ('PAGE', 'FnName', 'varchar', 64, NULL, 0),
  ('PAGE', 'DLLName', 'varchar', 64, NULL, 0),
  ('EXCA', 'ExceptionTypes', 'linkv', 0, 'EXTL:EXCA:EXTY', 0),
  ('EXTY', 'Exception', 'varchar', 32, NULL, 0),
  ('EXTY', 'Priority', 'link', 0, 'GENC/STCR-1/PRI6-3/T/Priority', 0),
  ('EXTY', 'AlertState', 'link', 0, 'GENC/STCR-1/ALRS-1/T/Desc', 0),
  -- LOB entries
  ('LOB', 'LinkedCID', 'varchar', 4, NULL, 0),
  ('LOB', 'DeletedID', 'ulong', 0, '0', 0),
  ('LOB', 'DeletedCID', 'varchar', 4, NULL, 0),
  -- mainframe
  ('MVSS', 'SMFID', 'varchar', 4, NULL, 0),
  ('MVSS', 'Sysplex', 'varchar', 8, NULL, 0),
  ('MVSS', 'CPUBusy', 'float', 0, NULL, 0),
  ('MVSS', 'OSLevel', 'varchar', 32, NULL, 0),
  ('ASID', 'JobName', 'varchar', 8, NULL, 0),
  ('ASID', 'ASIDNumber', 'int', 0, NULL, 0),
  ('ASID', 'CPUPercent', 'float', 0, NULL, 0),
  ('ASID', 'ResourceType', 'varchar', 16, NULL, 0),
  ('MCAT', 'CatalogType', 'varchar', 8, NULL, 0),
  ('MCAT', 'VolumeSerial', 'varchar', 6, NULL, 0),
  ('DSN', 'VolumeSerial', 'varchar', 6, NULL, 0),
  ('DSN', 'DSOrg', 'varchar', 4, NULL, 0),
  ('DSN', 'UsedTracks', 'int', 0, NULL, 0),
  ('SYLV', 'VolumeSerial', 'varchar', 6, NULL, 0),
  ('SYLV', 'DeviceAddress', 'varchar', 4, NULL, 0),
  ('SYLV', 'ProtectMode', 'varchar', 16, NULL, 0),
  ('SYLV', 'ModeLastUpdate', 'datetime', 0, NULL, 0),
  -- CICS
  ('CIPX', 'CMASName', 'varchar', 8, NULL, 0),
  ('CICS', 'APPLID', 'varchar', 8, NULL, 0),
  ('CICS', 'Release', 'varchar', 8, NULL, 0),
  ('CICS', 'MaxTasks', 'int', 0, NULL, 0),
  ('TRAN', 'TranID', 'varchar', 4, NULL, 0),
  ('TRAN', 'Program', 'varchar', 8, NULL, 0),
  ('TRAN', 'TranCount', 'int', 0, NULL, 0),
  ('FILE', 'DDName', 'varchar', 8, NULL, 0),
  ('FILE', 'Dataset', 'varchar', 44, NULL, 0),
  ('FILE', 'Status', 'varchar', 8, NULL, 0),
  ('FILE', 'EnableStatus', 'varchar', 8, NULL, 0),
  -- batch
  ('BTCY', 'schedule', 'varchar', 32, NULL, 0),
  ('BTCY', 'ScheduledStart', 'datetime', 0, NULL, 0),
  ('BATC', 'JobClass', 'varchar', 1, NULL, 0),
  ('BATC', 'ReturnCode', 'int', 0, NULL, 0),
  ('BATC', 'KeyStatus', 'ulong', 0, '2', 0),
  ('BATC', 'LastRun', 'datetime', 0, NULL, 0),
  ('BCJ', 'JobClass', 'varchar', 1, NULL, 0),
  ('BCJ', 'ReturnCode', 'int', 0, NULL, 0),
  ('BCJ', 'KeyStatus', 'ulong', 0, '1', 0),
  ('BCJ', 'LastRun', 'datetime', 0, NULL, 0),
  -- hosts and storage
  ('UNXH', 'HostName', 'varchar', 64, NULL, 0),
  ('UNXH', 'OSLevel', 'varchar', 32, NULL, 0),
  ('UNXH', 'CPUPercent', 'float', 0, NULL, 0),
  ('WNTH', 'HostName', 'varchar', 64, NULL, 0),
  ('WNTH', 'OSLevel', 'varchar', 32, NULL, 0),
  ('VDG', 'DiskCount', 'int', 0, NULL, 0),
  ('VVOL', 'SizeMB', 'int', 0, NULL, 0),
  ('VPLX', 'Layout', 'varchar', 16, NULL, 0),
  ('VSD', 'Offset', 'int', 0, NULL, 0),
  ('VSD', 'SizeMB', 'int', 0, NULL, 0),
  -- network
  ('IPSN', 'IPAddress', 'varchar', 15, NULL, 0),
  ('IPSN', 'IPSubnet', 'varchar', 15, NULL, 0),
  ('IPSN', 'IPStatus', 'varchar', 16, NULL, 0),
  ('IPSN', 'IPNetworkName', 'varchar', 64, NULL, 0),
  ('IPSN', 'TopMSegmentCount', 'int', 0, NULL, 0),
  ('IPSN', 'TopMInterfaceCount', 'int', 0, NULL, 0),
  ('IPSG', 'IPStatus', 'varchar', 16, NULL, 0),
  ('IPSG', 'SegmentType', 'varchar', 16, NULL, 0),
  ('IPSG', 'TopMInterfaceCount', 'int', 0, NULL, 0),
  ('SNHO', 'IPHostName', 'varchar', 64, NULL, 0),
  ('SNHO', 'IPAddress', 'varchar', 15, NULL, 0),
  ('SNHO', 'Vendor', 'varchar', 32, NULL, 0),
  -- inventory: the folder of the SMS site database that holds the object
  ('SMSS', 'FolderID', 'varchar', 64, NULL, 0),
  ('SMSS', 'ContainerType', 'varchar', 16, NULL, 0),
  ('SMSM', 'FolderID', 'varchar', 64, NULL, 0),
  ('SMSM', 'ContainerType', 'varchar', 16, NULL, 0);

INSERT INTO static(cid, name, type, length, defval) VALUES
  ('ROOT', 'AttributePages', 'linkv', 0, NULL),
  ('ROOT', 'Order', 'int', 0, '0'),
  ('ROOT', 'FnName', 'varchar', 64, NULL),
  ('ROOT', 'SmallIconName', 'varchar', 64, NULL),
  ('ROOT', 'LargeIconName', 'varchar', 64, NULL),
  ('ROOT', 'SmallDeletedIconName', 'varchar', 64, NULL),
  ('ROOT', 'LargeDeletedIconName', 'varchar', 64, NULL),
  ('ROOT', 'FolderType', 'byte', 0, NULL),
  ('ROOT', 'LargeIconImage', 'varchar', 255, NULL),
  ('ROOT', 'SmallIconImage', 'varchar', 255, NULL),
  ('ROOT', 'DeletedLargeIconImage', 'varchar', 255, NULL),
  ('ROOT', 'DeletedSmallIconImage', 'varchar', 255, NULL),
  -- the state objects of a class, a link vector of the class itself
  ('MNO2', 'States', 'linkv', 0, NULL),
  ('MNO2', 'ExceptionCategories', 'linkv', 0, NULL);

INSERT INTO type_value(cid, name, value) VALUES
  ('SMSS', 'FolderType', 1),
  ('SMSM', 'FolderType', 2);

-- The pictures of the classes of the enterprise: "#n" names the console's
-- picture n (the deleted picture, shown for an entry whose object was
-- deleted, is n + 100).
INSERT INTO type_value(cid, name, value) VALUES
  ('LOBC', 'LargeIconName', '#401'), ('LOBC', 'SmallIconName', '#401'),
  ('LOBC', 'LargeDeletedIconName', '#501'), ('LOBC', 'SmallDeletedIconName', '#501'),
  ('LOB', 'LargeIconName', '#402'), ('LOB', 'SmallIconName', '#402'),
  ('LOB', 'LargeDeletedIconName', '#502'), ('LOB', 'SmallDeletedIconName', '#502'),
  ('BUSC', 'LargeIconName', '#403'), ('BUSC', 'SmallIconName', '#403'),
  ('BUSC', 'LargeDeletedIconName', '#503'), ('BUSC', 'SmallDeletedIconName', '#503'),
  ('MVSS', 'LargeIconName', '#404'), ('MVSS', 'SmallIconName', '#404'),
  ('MVSS', 'LargeDeletedIconName', '#504'), ('MVSS', 'SmallDeletedIconName', '#504'),
  ('ASID', 'LargeIconName', '#405'), ('ASID', 'SmallIconName', '#405'),
  ('ASID', 'LargeDeletedIconName', '#505'), ('ASID', 'SmallDeletedIconName', '#505'),
  ('MCAT', 'LargeIconName', '#406'), ('MCAT', 'SmallIconName', '#406'),
  ('MCAT', 'LargeDeletedIconName', '#506'), ('MCAT', 'SmallDeletedIconName', '#506'),
  ('DSN', 'LargeIconName', '#407'), ('DSN', 'SmallIconName', '#407'),
  ('DSN', 'LargeDeletedIconName', '#507'), ('DSN', 'SmallDeletedIconName', '#507'),
  ('SYLV', 'LargeIconName', '#408'), ('SYLV', 'SmallIconName', '#408'),
  ('SYLV', 'LargeDeletedIconName', '#508'), ('SYLV', 'SmallDeletedIconName', '#508'),
  ('CIPX', 'LargeIconName', '#409'), ('CIPX', 'SmallIconName', '#409'),
  ('CIPX', 'LargeDeletedIconName', '#509'), ('CIPX', 'SmallDeletedIconName', '#509'),
  ('CICS', 'LargeIconName', '#410'), ('CICS', 'SmallIconName', '#410'),
  ('CICS', 'LargeDeletedIconName', '#510'), ('CICS', 'SmallDeletedIconName', '#510'),
  ('TRAN', 'LargeIconName', '#411'), ('TRAN', 'SmallIconName', '#411'),
  ('TRAN', 'LargeDeletedIconName', '#511'), ('TRAN', 'SmallDeletedIconName', '#511'),
  ('FILE', 'LargeIconName', '#412'), ('FILE', 'SmallIconName', '#412'),
  ('FILE', 'LargeDeletedIconName', '#512'), ('FILE', 'SmallDeletedIconName', '#512'),
  ('BCYS', 'LargeIconName', '#413'), ('BCYS', 'SmallIconName', '#413'),
  ('BCYS', 'LargeDeletedIconName', '#513'), ('BCYS', 'SmallDeletedIconName', '#513'),
  ('BTCY', 'LargeIconName', '#414'), ('BTCY', 'SmallIconName', '#414'),
  ('BTCY', 'LargeDeletedIconName', '#514'), ('BTCY', 'SmallDeletedIconName', '#514'),
  ('BATC', 'LargeIconName', '#415'), ('BATC', 'SmallIconName', '#415'),
  ('BATC', 'LargeDeletedIconName', '#515'), ('BATC', 'SmallDeletedIconName', '#515'),
  ('BCJ', 'LargeIconName', '#416'), ('BCJ', 'SmallIconName', '#416'),
  ('BCJ', 'LargeDeletedIconName', '#516'), ('BCJ', 'SmallDeletedIconName', '#516'),
  ('UNXH', 'LargeIconName', '#417'), ('UNXH', 'SmallIconName', '#417'),
  ('UNXH', 'LargeDeletedIconName', '#517'), ('UNXH', 'SmallDeletedIconName', '#517'),
  ('WNTH', 'LargeIconName', '#418'), ('WNTH', 'SmallIconName', '#418'),
  ('WNTH', 'LargeDeletedIconName', '#518'), ('WNTH', 'SmallDeletedIconName', '#518'),
  ('VDG', 'LargeIconName', '#419'), ('VDG', 'SmallIconName', '#419'),
  ('VDG', 'LargeDeletedIconName', '#519'), ('VDG', 'SmallDeletedIconName', '#519'),
  ('VVOL', 'LargeIconName', '#420'), ('VVOL', 'SmallIconName', '#420'),
  ('VVOL', 'LargeDeletedIconName', '#520'), ('VVOL', 'SmallDeletedIconName', '#520'),
  ('VPLX', 'LargeIconName', '#421'), ('VPLX', 'SmallIconName', '#421'),
  ('VPLX', 'LargeDeletedIconName', '#521'), ('VPLX', 'SmallDeletedIconName', '#521'),
  ('VSD', 'LargeIconName', '#422'), ('VSD', 'SmallIconName', '#422'),
  ('VSD', 'LargeDeletedIconName', '#522'), ('VSD', 'SmallDeletedIconName', '#522'),
  ('IPSN', 'LargeIconName', '#423'), ('IPSN', 'SmallIconName', '#423'),
  ('IPSN', 'LargeDeletedIconName', '#523'), ('IPSN', 'SmallDeletedIconName', '#523'),
  ('IPSG', 'LargeIconName', '#424'), ('IPSG', 'SmallIconName', '#424'),
  ('IPSG', 'LargeDeletedIconName', '#524'), ('IPSG', 'SmallDeletedIconName', '#524'),
  ('SNHO', 'LargeIconName', '#425'), ('SNHO', 'SmallIconName', '#425'),
  ('SNHO', 'LargeDeletedIconName', '#525'), ('SNHO', 'SmallDeletedIconName', '#525'),
  ('SMSS', 'LargeIconName', '#426'), ('SMSS', 'SmallIconName', '#426'),
  ('SMSS', 'LargeDeletedIconName', '#526'), ('SMSS', 'SmallDeletedIconName', '#526'),
  ('SMSM', 'LargeIconName', '#427'), ('SMSM', 'SmallIconName', '#427'),
  ('SMSM', 'LargeDeletedIconName', '#527'), ('SMSM', 'SmallDeletedIconName', '#527');

-- ============================================================ enumerations
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (1, 'AlertStates', 'Alert states', 'ulong', '', 0),
  (2, 'Priorities', 'Priorities', 'ulong', '', 0),
  (3, 'KeyStatus', 'Key and non-key jobs', 'ulong', '', 0),
  (4, 'FolderTypes', 'Kinds of inventory folders', 'byte', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (1, 'None', 0, 'No alert', 0, 'None', '', '', 0),
  (1, 'Green', 1, 'Green', 1, 'Green', '', '00FF00', 0),
  (1, 'Yellow', 2, 'Yellow', 2, 'Yellow', '', 'FFFF00', 0),
  (1, 'Red', 3, 'Red', 3, 'Red', '', 'FF0000', 0),
  (2, 'Critical', 1, 'Critical', 1, 'Critical', '', '', 0),
  (2, 'High', 2, 'High', 2, 'High', '', '', 0),
  (2, 'Medium', 3, 'Medium', 3, 'Medium', '', '', 0),
  (2, 'Low', 4, 'Low', 4, 'Low', '', '', 0),
  (2, 'Ignore', 5, 'Ignore', 5, 'Ignore', '', '', 0),
  (2, 'Inherit', 6, 'Inherit', 6, 'Inherit', '', '', 0),
  (3, 'NonKey', 1, 'Non-key job', 1, 'Non-key', '', '', 0),
  (3, 'Key', 2, 'Key job', 2, 'Key', '', '', 0),
  (4, 'Site', 1, 'SMS site', 1, 'Site', '', '', 0),
  (4, 'Machine', 2, 'SMS machine', 2, 'Machine', '', '', 0);
INSERT INTO meta_obj_attr_range(cid, attr_id, enum_id, flags) VALUES
  ('BATC', 154, 3, 0), ('BCJ', 154, 3, 0);
INSERT INTO meta_obj_static_range(cid, attr_id, enum_id, flags) VALUES ('ROOT', 207, 4, 0);

-- ============================================================ permitted links
INSERT INTO permit(link_type, src, dst) VALUES
  ('LOBC', 'ROOT', 'LOBC'), ('LOBC', 'LOBC', 'LOB'), ('LOBC', 'LOB', 'LOB'),
  ('PHYC', 'ROOT', 'BUSC'),
  ('PHYC', 'BUSC', 'MVSS'), ('PHYC', 'BUSC', 'CIPX'), ('PHYC', 'BUSC', 'UNXH'), ('PHYC', 'BUSC', 'WNTH'),
  ('PHYC', 'BUSC', 'IPSN'), ('PHYC', 'BUSC', 'SMSS'),
  ('PHYC', 'MVSS', 'ASID'), ('PHYC', 'MVSS', 'MCAT'), ('PHYC', 'MVSS', 'SYLV'), ('PHYC', 'MVSS', 'BCYS'),
  ('PHYC', 'MVSS', 'BATC'), ('PHYC', 'MVSS', 'CICS'), ('PHYC', 'MCAT', 'DSN'),
  ('PHYC', 'BCYS', 'BTCY'), ('PHYC', 'BTCY', 'BCJ'),
  ('PHYC', 'CIPX', 'CICS'), ('PHYC', 'CICS', 'TRAN'),
  ('PHYC', 'UNXH', 'VDG'), ('PHYC', 'VDG', 'VVOL'), ('PHYC', 'VVOL', 'VPLX'), ('PHYC', 'VDG', 'VSD'),
  ('PHYC', 'IPSN', 'IPSG'), ('PHYC', 'IPSG', 'SNHO'), ('PHYC', 'SMSS', 'SMSM'),
  ('RUNC', 'MVSS', 'CICS'), ('FILC', 'CICS', 'FILE'),
  ('VGSD', 'VSD', 'VDG'), ('VPXS', 'VSD', 'VPLX'),
  ('GENC', 'ROOT', 'PAGE'), ('GENC', 'ROOT', 'EXCA'), ('EXTL', 'EXCA', 'EXTY'),
  ('GENC', 'ROOT', 'STCR'), ('GENC', 'STCR', 'ALRS'), ('GENC', 'STCR', 'OPRI'), ('GENC', 'STCR', 'PRI6'),
  ('ATRC', 'MNO2', 'NOTE'), ('ATRC', 'MNO2', 'NRCE'), ('ATRC', 'MNO2', 'OMGL'),
  ('ATRC', 'PRMX', 'PRST'), ('ATRC', 'PRST', 'PRBA');
-- Each class with a link type of its own name (and flag 1) keeps its states
-- and threshold matrices under STCR-1 by that link type.
INSERT INTO permit(link_type, src, dst)
  SELECT l.link_type, 'STCR', d.dst FROM meta_link_type l JOIN meta_obj_class c ON c.cid = l.link_type,
         (SELECT 'STTP' AS dst UNION ALL SELECT 'PRMX') d
  WHERE l.flags = 1;
INSERT INTO permit(link_type, src, dst)
  SELECT 'LOBL', 'LOB', cid FROM meta_obj_class
  WHERE cid IN ('MVSS', 'ASID', 'MCAT', 'DSN', 'SYLV', 'CIPX', 'CICS', 'TRAN', 'FILE', 'BCYS', 'BTCY',
                'BATC', 'BCJ', 'UNXH', 'WNTH', 'VDG', 'VVOL', 'IPSN', 'IPSG', 'SNHO', 'SMSS', 'SMSM');

-- ============================================================ methods
INSERT INTO meta_method_param_type(name, native_type) VALUES
  ('int', 56), ('ulong', 56), ('varchar', 39),
  -- an object id travels as its text form (ten hexadecimal digits; object
  -- number 0 with a class number stands for every object of the class)
  ('ObjID', 39);
INSERT INTO method(id, name, descr) VALUES
  (1001, 'GetNotifications', 'Pending change events'),
  (1002, 'ExecSQL', 'Run a stored query'),
  (1003, 'GetLinks', 'Objects linked to an object'),
  (1004, 'SetKeyStatus', 'Make a job a key or non-key job'),
  (1101, 'GetStatusRows', 'Status rows of the objects below an object');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetNotifications', 1, 'LastEvent', 'int', 'Last event seen', '0'),
  ('GetNotifications', 2, 'MaxEvents', 'int', 'Most events wanted', '100'),
  ('ExecSQL', 1, 'Query', 'varchar', 'Stored query name', ''),
  ('GetLinks', 1, 'LinkType', 'varchar', 'Link type', ''),
  ('GetLinks', 2, 'Source', 'ObjID', 'Source object or class', ''),
  ('GetLinks', 3, 'Destination', 'ObjID', 'Destination object or class', ''),
  ('SetKeyStatus', 1, 'newKeyStatus', 'ulong', '1 non-key job, 2 key job', ''),
  -- a large result is offered by its match count and a handle first; the
  -- second call passes rowLimit with that handle (rowLimit 0 gives it back)
  ('GetStatusRows', 1, 'rowLimit', 'int', 'Most rows wanted', '0'),
  ('GetStatusRows', 2, 'handle', 'int', 'Handle of a large result', '0'),
  ('GetStatusRows', 3, 'matchCount', 'int', 'Rows found', '0');
INSERT INTO meta_method_param_range(method_id, param_no, enum_id, flags) VALUES (1004, 1, 3, 0);
INSERT INTO bind(cid, method) VALUES
  ('ROOT', 'GetNotifications'), ('ROOT', 'ExecSQL'), ('ROOT', 'GetStatusRows'),
  ('MNO2', 'GetLinks'),
  ('BATC', 'SetKeyStatus'), ('BCJ', 'SetKeyStatus');

-- ============================================================ the root and the state vocabulary
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('ROOT', 0, 'Root', NULL, NULL),
  ('STCR', 1, 'State Types', NULL, NULL),
  ('ALRS', 1, 'Green', 'STCR-1', 'GENC'),
  ('ALRS', 2, 'Yellow', 'STCR-1', 'GENC'),
  ('ALRS', 3, 'Red', 'STCR-1', 'GENC'),
  ('OPRI', 1, 'Critical', 'STCR-1', 'GENC'),
  ('OPRI', 2, 'High', 'STCR-1', 'GENC'),
  ('OPRI', 3, 'Medium', 'STCR-1', 'GENC'),
  ('OPRI', 4, 'Low', 'STCR-1', 'GENC'),
  ('OPRI', 5, 'Ignore', 'STCR-1', 'GENC'),
  ('OPRI', 6, 'Inherit', 'STCR-1', 'GENC'),
  ('PRI6', 1, 'Critical', 'STCR-1', 'GENC'),
  ('PRI6', 2, 'High', 'STCR-1', 'GENC'),
  ('PRI6', 3, 'Medium', 'STCR-1', 'GENC'),
  ('PRI6', 4, 'Low', 'STCR-1', 'GENC'),
  ('PRI6', 5, 'Ignore', 'STCR-1', 'GENC');
-- The state-types root is the root's by a parent link only: it is found by
-- its number, and not shown among the root's children.
INSERT INTO link(type, src, dst, flags) VALUES ('GENC', 'ROOT-0', 'STCR-1', 1);
INSERT INTO val(obj, attr, value) VALUES
  ('ALRS-1', 'Desc', 'Green'), ('ALRS-2', 'Desc', 'Yellow'), ('ALRS-3', 'Desc', 'Red'),
  ('OPRI-1', 'Desc', 'Critical'), ('OPRI-1', 'Priority', 'Critical'),
  ('OPRI-2', 'Desc', 'High'), ('OPRI-2', 'Priority', 'High'),
  ('OPRI-3', 'Desc', 'Medium'), ('OPRI-3', 'Priority', 'Medium'),
  ('OPRI-4', 'Desc', 'Low'), ('OPRI-4', 'Priority', 'Low'),
  ('OPRI-5', 'Desc', 'Ignore'), ('OPRI-5', 'Priority', 'Ignore'),
  ('OPRI-6', 'Desc', 'Inherit'), ('OPRI-6', 'Priority', 'InheritFromEvent'),
  ('PRI6-1', 'Desc', 'Critical'), ('PRI6-1', 'Priority', 'Critical'),
  ('PRI6-2', 'Desc', 'High'), ('PRI6-2', 'Priority', 'High'),
  ('PRI6-3', 'Desc', 'Medium'), ('PRI6-3', 'Priority', 'Medium'),
  ('PRI6-4', 'Desc', 'Low'), ('PRI6-4', 'Priority', 'Low'),
  ('PRI6-5', 'Desc', 'Ignore'), ('PRI6-5', 'Priority', 'Ignore');

-- State objects per class: "Flags" 1 a desired state, 2 a current state,
-- 4 a filter state (choosing it filters nothing). Numbered over all classes.
INSERT INTO state(cls, no, state, descr, flags) VALUES
  ('MVSS', 1, 'Up', 'System is up', 3),
  ('MVSS', 2, 'Down', 'System is down', 3),
  ('MVSS', 3, 'Unknown', 'State not known', 2),
  ('MVSS', 4, '<All States>', 'Any state', 4),
  ('ASID', 5, 'Active', 'Address space is running', 3),
  ('ASID', 6, 'Inactive', 'Address space is not running', 3),
  ('ASID', 7, 'Unknown', 'State not known', 2),
  ('ASID', 8, '<All States>', 'Any state', 4),
  ('CICS', 9, 'Active', 'Region is active', 3),
  ('CICS', 10, 'Inactive', 'Region is not active', 3),
  ('CICS', 11, 'Starting', 'Region is starting', 2),
  ('CICS', 12, 'Stopping', 'Region is stopping', 2),
  ('CICS', 13, '<All States>', 'Any state', 4),
  ('TRAN', 14, 'Enabled', 'Transaction is enabled', 3),
  ('TRAN', 15, 'Disabled', 'Transaction is disabled', 3),
  ('TRAN', 16, '<All States>', 'Any state', 4),
  ('FILE', 17, 'Open', 'File is open', 3),
  ('FILE', 18, 'Closed', 'File is closed', 3),
  ('FILE', 19, 'Disabled', 'File is disabled', 2),
  ('FILE', 20, '<All States>', 'Any state', 4),
  ('CIPX', 21, 'Active', 'CICSPlex is active', 3),
  ('CIPX', 22, 'Inactive', 'CICSPlex is not active', 3),
  ('CIPX', 23, '<All States>', 'Any state', 4),
  ('DSN', 24, 'Online', 'Dataset is available', 3),
  ('DSN', 25, 'Offline', 'Dataset is not available', 3),
  ('DSN', 26, 'Migrated', 'Dataset is migrated', 2),
  ('DSN', 27, '<All States>', 'Any state', 4),
  ('MCAT', 28, 'Online', 'Catalog is available', 3),
  ('MCAT', 29, 'Offline', 'Catalog is not available', 3),
  ('MCAT', 30, '<All States>', 'Any state', 4),
  ('SYLV', 31, 'Online', 'Volume is online', 3),
  ('SYLV', 32, 'Offline', 'Volume is offline', 3),
  ('SYLV', 33, 'Pending', 'Volume is pending offline', 2),
  ('SYLV', 34, '<All States>', 'Any state', 4),
  ('BCYS', 35, 'BCYS_SCHEDULED', 'Waiting for its time', 3),
  ('BCYS', 36, 'BCYS_RUNNING', 'Running', 2),
  ('BCYS', 37, 'BCYS_COMPLETED', 'Ended well', 3),
  ('BCYS', 38, 'BCYS_FAILED', 'Ended in error', 2),
  ('BCYS', 39, '<All States>', 'Any state', 4),
  -- The batch views select by position: the summary's panes their first
  -- desired and second current state, the histories the first of each. The
  -- batch classes number two filter states first, so that every batch view
  -- opens listing every cycle, job and event.
  ('BTCY', 40, '<All States>', 'Any state', 4),
  ('BTCY', 41, '<Any State>', 'Any state', 4),
  ('BTCY', 42, 'BTCY_COMPLETED', 'Ended well', 3),
  ('BTCY', 43, 'BTCY_SCHEDULED', 'Waiting for its time', 3),
  ('BTCY', 44, 'BTCY_FAILED', 'Ended in error', 2),
  ('BTCY', 45, 'BTCY_HELD', 'Held by an operator', 3),
  ('BATC', 46, '<All States>', 'Any state', 4),
  ('BATC', 47, '<Any State>', 'Any state', 4),
  ('BATC', 48, 'BATC_COMPLETED', 'Ended well', 3),
  ('BATC', 49, 'BATC_SCHEDULED', 'Waiting for its time', 3),
  ('BATC', 50, 'BATC_FAILED', 'Ended in error', 2),
  ('BATC', 51, 'BATC_HELD', 'Held by an operator', 3),
  ('BCJ', 52, 'BCJ_SCHEDULED', 'Waiting for its time', 3),
  ('BCJ', 53, 'BCJ_RUNNING', 'Running', 2),
  ('BCJ', 54, 'BCJ_COMPLETED', 'Ended well', 3),
  ('BCJ', 55, 'BCJ_FAILED', 'Ended in error', 2),
  ('BCJ', 56, '<All States>', 'Any state', 4),
  ('UNXH', 57, 'Up', 'Host is up', 3),
  ('UNXH', 58, 'Down', 'Host is down', 3),
  ('UNXH', 59, 'Unknown', 'State not known', 2),
  ('UNXH', 60, '<All States>', 'Any state', 4),
  ('WNTH', 61, 'Up', 'Host is up', 3),
  ('WNTH', 62, 'Down', 'Host is down', 3),
  ('WNTH', 63, 'Unknown', 'State not known', 2),
  ('WNTH', 64, '<All States>', 'Any state', 4),
  ('BTCY', 65, 'BTCY_RUNNING', 'Running', 2),
  ('BATC', 66, 'BATC_RUNNING', 'Running', 2);

-- Each class with states lists them in its link vector "States".
INSERT INTO type_value(cid, name, value)
  SELECT DISTINCT l.link_type, 'States', l.link_type || ':STCR:STTP' FROM links l
  JOIN objects d ON d.obj_no = l.dst_no AND d.cls_no = l.dst_cls
  WHERE l.src_no = 1 AND l.src_cls = (SELECT cno FROM meta_obj_class WHERE cid = 'STCR') AND d.cid = 'STTP';
INSERT INTO type_link(cid, name, link_type, src, dst)
  SELECT l.link_type, 'States', l.link_type, 'STCR-1', 'STTP-' || l.dst_no FROM links l
  JOIN objects d ON d.obj_no = l.dst_no AND d.cls_no = l.dst_cls
  WHERE l.src_no = 1 AND l.src_cls = (SELECT cno FROM meta_obj_class WHERE cid = 'STCR') AND d.cid = 'STTP'
  ORDER BY l.dst_no;

-- ============================================================ property pages
-- The page objects hang under the root by parent links only. Every managed
-- class shows the general page; a LOB entry its own general page; an address
-- space the general page with its desired state; the MVS systems the
-- exception priorities too.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 1, 'General', 'ROOT-0', 'GENC'),
  ('PAGE', 2, 'Line of Business', 'ROOT-0', 'GENC'),
  ('PAGE', 3, 'Exception Priority', 'ROOT-0', 'GENC'),
  ('PAGE', 4, 'Started Task', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-1', 'FnName', 'CreatePgEnterprise'), ('PAGE-1', 'DLLName', 'veltrix.exe'),
  ('PAGE-2', 'FnName', 'CreatePgLineOfBusiness'), ('PAGE-2', 'DLLName', 'veltrix.exe'),
  ('PAGE-3', 'FnName', 'CreatePgSetEPriority'), ('PAGE-3', 'DLLName', 'veltrix.exe'),
  ('PAGE-4', 'FnName', 'CreatePgSTC'), ('PAGE-4', 'DLLName', 'veltrix.exe');
INSERT INTO type_value(cid, name, value)
  SELECT cid, 'AttributePages', 'APGS:ROOT:PAGE' FROM meta_isa_chain WHERE base_cid = 'MNO2';
INSERT INTO type_link(cid, name, link_type, src, dst)
  SELECT cid, 'AttributePages', 'APGS', 'ROOT-0', CASE cid WHEN 'LOB' THEN 'PAGE-2' WHEN 'ASID' THEN 'PAGE-4' ELSE 'PAGE-1' END
  FROM meta_isa_chain WHERE base_cid = 'MNO2'
    -- files, logical volumes, transactions and regions have general pages of their own (28-pages.sql),
    -- disk groups (35-storage.sql), datasets, the batch classes, the SMS sites and machines and the
    -- Unix hosts too (41-page-lists.sql)
    AND cid NOT IN ('FILE', 'SYLV', 'TRAN', 'CICS', 'VDG', 'DSN', 'BCYS', 'BTCY', 'BATC', 'BCJ', 'SMSS', 'SMSM',
                    'UNXH')
  ORDER BY cid;
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES ('MVSS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3');

-- Exception categories of the MVS systems and their exception types.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('EXCA', 1, 'Batch', 'ROOT-0', 'GENC');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('EXTY', 1, 'ABEND', 'EXCA-1', 'EXTL'),
  ('EXTY', 2, 'LATE', 'EXCA-1', 'EXTL');
INSERT INTO val(obj, attr, value) VALUES
  ('EXCA-1', 'Desc', 'Batch exceptions'),
  ('EXTY-1', 'Exception', 'ABEND'), ('EXTY-1', 'Desc', 'Abnormal end'),
  ('EXTY-1', 'Priority', 'GENC/STCR-1/PRI6-1/T/Priority'), ('EXTY-1', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'),
  ('EXTY-2', 'Exception', 'LATE'), ('EXTY-2', 'Desc', 'Job late'),
  ('EXTY-2', 'Priority', 'GENC/STCR-1/PRI6-3/T/Priority'), ('EXTY-2', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc');
INSERT INTO type_value(cid, name, value) VALUES ('MVSS', 'ExceptionCategories', 'EXCL:ROOT:EXCA');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES ('MVSS', 'ExceptionCategories', 'EXCL', 'ROOT-0', 'EXCA-1');

-- ============================================================ the enterprise
-- The LOB container and the business container hang under the root.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('LOBC', 1, 'Lines of Business', 'ROOT-0', 'LOBC'),
  ('BUSC', 1, 'Enterprise', 'ROOT-0', 'PHYC');

-- ---------------------------------------------------------------- mainframe
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('MVSS', 1, 'SYSA', 'BUSC-1', 'PHYC'),
  ('MVSS', 2, 'SYSB', 'BUSC-1', 'PHYC'),
  ('MVSS', 3, 'SYSC', 'BUSC-1', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('MVSS-1', 'Desc', 'Production system A'), ('MVSS-1', 'SMFID', 'SYSA'), ('MVSS-1', 'Sysplex', 'PLEXP1'),
  ('MVSS-1', 'CPUBusy', 62.5), ('MVSS-1', 'OSLevel', 'z/OS 2.5'),
  ('MVSS-2', 'Desc', 'Production system B'), ('MVSS-2', 'SMFID', 'SYSB'), ('MVSS-2', 'Sysplex', 'PLEXP1'),
  ('MVSS-2', 'CPUBusy', 91.0), ('MVSS-2', 'OSLevel', 'z/OS 2.5'),
  ('MVSS-3', 'Desc', 'Test and development system'), ('MVSS-3', 'SMFID', 'SYSC'), ('MVSS-3', 'Sysplex', 'PLEXT1'),
  ('MVSS-3', 'CPUBusy', 23.0), ('MVSS-3', 'OSLevel', 'z/OS 3.1');

-- Address spaces: twelve per system, numbered system by system.
INSERT INTO obj(cid, no, name, parent, link)
  WITH sys(s, code) AS (VALUES (1, 'A'), (2, 'B'), (3, 'C')),
       job(j, name, kind) AS (VALUES (1, 'JES2', 'STC'), (2, 'VTAM', 'STC'), (3, 'TCPIP', 'STC'),
         (4, 'RACF', 'STC'), (5, 'DB2PMSTR', 'STC'), (6, 'DB2PDBM1', 'STC'), (7, 'MQPMSTR', 'STC'),
         (8, 'IMSCTL', 'STC'), (9, 'PAYRL01', 'JOB'), (10, 'TRDSET2', 'JOB'), (11, 'OPERLOG', 'STC'),
         (12, 'TSOUSR1', 'TSU'))
  SELECT 'ASID', (s - 1) * 12 + j, name, 'MVSS-' || s, 'PHYC' FROM sys, job;
INSERT INTO val(obj, attr, value)
  SELECT 'ASID-' || o.obj_no, 'JobName', o.name FROM objects o WHERE o.cid = 'ASID'
  UNION ALL SELECT 'ASID-' || o.obj_no, 'ASIDNumber', 32 + (o.obj_no - 1) % 12 FROM objects o WHERE o.cid = 'ASID'
  UNION ALL SELECT 'ASID-' || o.obj_no, 'CPUPercent', ((o.obj_no * 37) % 400) / 10.0 FROM objects o WHERE o.cid = 'ASID'
  UNION ALL SELECT 'ASID-' || o.obj_no, 'ResourceType',
                   CASE WHEN o.name LIKE 'TSO%' THEN 'TSU' WHEN o.name LIKE '%0_' OR o.name LIKE '%T2' THEN 'JOB'
                        ELSE 'STC' END FROM objects o WHERE o.cid = 'ASID'
  UNION ALL SELECT 'ASID-' || o.obj_no, 'CurrentState', 'ASID/STCR-1/STTP-5/T/State' FROM objects o WHERE o.cid = 'ASID'
  UNION ALL SELECT 'ASID-' || o.obj_no, 'DesiredState', 'ASID/STCR-1/STTP-5/T/State' FROM objects o WHERE o.cid = 'ASID';

-- Catalogs, two per system, with eight datasets each.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('MCAT', 1, 'CATALOG.SYSA.MASTER', 'MVSS-1', 'PHYC'), ('MCAT', 2, 'CATALOG.SYSA.USER', 'MVSS-1', 'PHYC'),
  ('MCAT', 3, 'CATALOG.SYSB.MASTER', 'MVSS-2', 'PHYC'), ('MCAT', 4, 'CATALOG.SYSB.USER', 'MVSS-2', 'PHYC'),
  ('MCAT', 5, 'CATALOG.SYSC.MASTER', 'MVSS-3', 'PHYC'), ('MCAT', 6, 'CATALOG.SYSC.USER', 'MVSS-3', 'PHYC');
INSERT INTO val(obj, attr, value)
  SELECT 'MCAT-' || obj_no, 'CatalogType', CASE WHEN obj_no % 2 = 1 THEN 'MASTER' ELSE 'USER' END
  FROM objects WHERE cid = 'MCAT'
  UNION ALL SELECT 'MCAT-' || obj_no, 'VolumeSerial', 'CAT00' || obj_no FROM objects WHERE cid = 'MCAT'
  UNION ALL SELECT 'MCAT-' || obj_no, 'CurrentState', 'MCAT/STCR-1/STTP-28/T/State' FROM objects WHERE cid = 'MCAT';
INSERT INTO obj(cid, no, name, parent, link)
  WITH cat(c, hlq) AS (VALUES (1, 'SYS1.SYSA'), (2, 'PAY.SYSA'), (3, 'SYS1.SYSB'), (4, 'TRD.SYSB'),
                             (5, 'SYS1.SYSC'), (6, 'TEST.SYSC')),
       ds(d, llq) AS (VALUES (1, 'PARMLIB'), (2, 'PROCLIB'), (3, 'MASTER.FILE'), (4, 'HISTORY'),
                            (5, 'LOADLIB'), (6, 'CNTL'), (7, 'DAILY.EXTRACT'), (8, 'BACKUP.G0001V00'))
  SELECT 'DSN', (c - 1) * 8 + d, hlq || '.' || llq, 'MCAT-' || c, 'PHYC' FROM cat, ds;
INSERT INTO val(obj, attr, value)
  SELECT 'DSN-' || obj_no, 'VolumeSerial', 'PRD' || printf('%03d', 1 + obj_no % 6) FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'DSN-' || obj_no, 'DSOrg', CASE WHEN name LIKE '%LIB' OR name LIKE '%CNTL' THEN 'PO' ELSE 'PS' END
            FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'DSN-' || obj_no, 'UsedTracks', (obj_no * 53) % 900 FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'DSN-' || obj_no, 'CurrentState',
                   CASE WHEN obj_no % 8 = 0 THEN 'DSN/STCR-1/STTP-26/T/State' ELSE 'DSN/STCR-1/STTP-24/T/State' END
            FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'DSN-' || obj_no, 'DesiredState', 'DSN/STCR-1/STTP-24/T/State' FROM objects WHERE cid = 'DSN';

-- Logical volumes, six per system.
INSERT INTO obj(cid, no, name, parent, link)
  WITH sys(s, code) AS (VALUES (1, 'A'), (2, 'B'), (3, 'C')),
       vol(v) AS (VALUES (1), (2), (3), (4), (5), (6))
  SELECT 'SYLV', (s - 1) * 6 + v, 'PRD' || code || printf('%02d', v), 'MVSS-' || s, 'PHYC' FROM sys, vol;
INSERT INTO val(obj, attr, value)
  SELECT 'SYLV-' || obj_no, 'VolumeSerial', name FROM objects WHERE cid = 'SYLV'
  UNION ALL SELECT 'SYLV-' || obj_no, 'DeviceAddress', printf('%04X', 2560 + obj_no) FROM objects WHERE cid = 'SYLV'
  UNION ALL SELECT 'SYLV-' || obj_no, 'ProtectMode', CASE WHEN obj_no % 5 = 0 THEN 'READ ONLY' ELSE 'READ/WRITE' END
            FROM objects WHERE cid = 'SYLV'
  UNION ALL SELECT 'SYLV-' || obj_no, 'ModeLastUpdate', systime('2026-01-05 06:00:00') FROM objects WHERE cid = 'SYLV'
  UNION ALL SELECT 'SYLV-' || obj_no, 'CurrentState', 'SYLV/STCR-1/STTP-31/T/State' FROM objects WHERE cid = 'SYLV'
  UNION ALL SELECT 'SYLV-' || obj_no, 'DesiredState', 'SYLV/STCR-1/STTP-31/T/State' FROM objects WHERE cid = 'SYLV';

-- ---------------------------------------------------------------- CICS
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('CIPX', 1, 'PLEXPROD', 'BUSC-1', 'PHYC'),
  ('CIPX', 2, 'PLEXTEST', 'BUSC-1', 'PHYC'),
  ('CICS', 1, 'CICSPA1', 'CIPX-1', 'PHYC'),
  ('CICS', 2, 'CICSPA2', 'CIPX-1', 'PHYC'),
  ('CICS', 3, 'CICSPB1', 'CIPX-1', 'PHYC'),
  ('CICS', 4, 'CICSPB2', 'CIPX-1', 'PHYC'),
  ('CICS', 5, 'CICSTC1', 'CIPX-2', 'PHYC'),
  ('CICS', 6, 'CICSTC2', 'CIPX-2', 'PHYC');
INSERT INTO link(type, src, dst) VALUES
  ('RUNC', 'MVSS-1', 'CICS-1'), ('RUNC', 'MVSS-1', 'CICS-2'), ('RUNC', 'MVSS-2', 'CICS-3'),
  ('RUNC', 'MVSS-2', 'CICS-4'), ('RUNC', 'MVSS-3', 'CICS-5'), ('RUNC', 'MVSS-3', 'CICS-6');
INSERT INTO val(obj, attr, value) VALUES
  ('CIPX-1', 'Desc', 'Production CICSPlex'), ('CIPX-1', 'CMASName', 'CMASP1'),
  ('CIPX-1', 'CurrentState', 'CIPX/STCR-1/STTP-21/T/State'),
  ('CIPX-2', 'Desc', 'Test CICSPlex'), ('CIPX-2', 'CMASName', 'CMAST1'),
  ('CIPX-2', 'CurrentState', 'CIPX/STCR-1/STTP-21/T/State');
INSERT INTO val(obj, attr, value)
  SELECT 'CICS-' || obj_no, 'APPLID', name FROM objects WHERE cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'Release', CASE WHEN obj_no > 4 THEN '6.2' ELSE '6.1' END FROM objects WHERE cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'MaxTasks', 200 + 50 * (obj_no % 3) FROM objects WHERE cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'CurrentState', 'CICS/STCR-1/STTP-9/T/State' FROM objects WHERE cid = 'CICS'
  UNION ALL SELECT 'CICS-' || obj_no, 'DesiredState', 'CICS/STCR-1/STTP-9/T/State' FROM objects WHERE cid = 'CICS';
-- Ten transactions and four files per region.
INSERT INTO obj(cid, no, name, parent, link)
  WITH region(r, code) AS (VALUES (1, 'PA1'), (2, 'PA2'), (3, 'PB1'), (4, 'PB2'), (5, 'TC1'), (6, 'TC2')),
       tran(t, letter) AS (VALUES (1, 'A'), (2, 'B'), (3, 'C'), (4, 'D'), (5, 'E'), (6, 'F'), (7, 'G'),
                                (8, 'H'), (9, 'I'), (10, 'J'))
  SELECT 'TRAN', (r - 1) * 10 + t, 'T' || substr(code, 2) || letter, 'CICS-' || r, 'PHYC' FROM region, tran;
INSERT INTO val(obj, attr, value)
  SELECT 'TRAN-' || obj_no, 'TranID', name FROM objects WHERE cid = 'TRAN'
  UNION ALL SELECT 'TRAN-' || obj_no, 'Program', 'PGM' || name FROM objects WHERE cid = 'TRAN'
  UNION ALL SELECT 'TRAN-' || obj_no, 'TranCount', (obj_no * 977) % 5000 FROM objects WHERE cid = 'TRAN'
  UNION ALL SELECT 'TRAN-' || obj_no, 'CurrentState', 'TRAN/STCR-1/STTP-14/T/State' FROM objects WHERE cid = 'TRAN';
INSERT INTO obj(cid, no, name, parent, link)
  WITH region(r) AS (VALUES (1), (2), (3), (4), (5), (6)),
       file(f, dd) AS (VALUES (1, 'ACCTMST'), (2, 'CUSTMST'), (3, 'TRANLOG'), (4, 'RATETAB'))
  SELECT 'FILE', (r - 1) * 4 + f, dd, 'CICS-' || r, 'FILC' FROM region, file;
INSERT INTO val(obj, attr, value)
  SELECT 'FILE-' || obj_no, 'DDName', name FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'Dataset', 'CICS.VSAM.' || name FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'Status', CASE WHEN obj_no % 7 = 0 THEN 'CLO' ELSE 'OPE' END FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'EnableStatus', 'ENA' FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'CurrentState',
                   CASE WHEN obj_no % 7 = 0 THEN 'FILE/STCR-1/STTP-18/T/State' ELSE 'FILE/STCR-1/STTP-17/T/State' END
            FROM objects WHERE cid = 'FILE';

-- ---------------------------------------------------------------- batch
-- Per system a cycle set with a daily and a nightly cycle of six jobs, and
-- four key jobs.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('BCYS', 1, 'SYSA Production Batch', 'MVSS-1', 'PHYC'),
  ('BCYS', 2, 'SYSB Production Batch', 'MVSS-2', 'PHYC'),
  ('BCYS', 3, 'SYSC Test Batch', 'MVSS-3', 'PHYC'),
  ('BTCY', 1, 'PAYROLL DAILY', 'BCYS-1', 'PHYC'),
  ('BTCY', 2, 'PAYROLL NIGHTLY', 'BCYS-1', 'PHYC'),
  ('BTCY', 3, 'TRADING SETTLEMENT', 'BCYS-2', 'PHYC'),
  ('BTCY', 4, 'TRADING REPORTS', 'BCYS-2', 'PHYC'),
  ('BTCY', 5, 'TEST REGRESSION', 'BCYS-3', 'PHYC'),
  ('BTCY', 6, 'TEST CLEANUP', 'BCYS-3', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('BTCY-1', 'schedule', 'Daily 06:00'), ('BTCY-1', 'ScheduledStart', systime('2026-01-05 06:00:00')),
  ('BTCY-2', 'schedule', 'Mon-Fri 22:00'), ('BTCY-2', 'ScheduledStart', systime('2026-01-05 22:00:00')),
  ('BTCY-3', 'schedule', 'Daily 18:30'), ('BTCY-3', 'ScheduledStart', systime('2026-01-05 18:30:00')),
  ('BTCY-4', 'schedule', 'Daily 20:00'), ('BTCY-4', 'ScheduledStart', systime('2026-01-05 20:00:00')),
  ('BTCY-5', 'schedule', 'Sun 02:00'), ('BTCY-5', 'ScheduledStart', systime('2026-01-04 02:00:00')),
  ('BTCY-6', 'schedule', 'Sat 23:00'), ('BTCY-6', 'ScheduledStart', systime('2026-01-03 23:00:00'));
INSERT INTO val(obj, attr, value)
  SELECT 'BCYS-' || obj_no, 'CurrentState', 'BCYS/STCR-1/STTP-37/T/State' FROM objects WHERE cid = 'BCYS'
  UNION ALL SELECT 'BTCY-' || obj_no, 'CurrentState',
                   CASE obj_no WHEN 3 THEN 'BTCY/STCR-1/STTP-44/T/State' WHEN 2 THEN 'BTCY/STCR-1/STTP-43/T/State'
                        ELSE 'BTCY/STCR-1/STTP-42/T/State' END FROM objects WHERE cid = 'BTCY'
  UNION ALL SELECT 'BTCY-' || obj_no, 'DesiredState', 'BTCY/STCR-1/STTP-42/T/State' FROM objects WHERE cid = 'BTCY';
INSERT INTO obj(cid, no, name, parent, link)
  WITH cycle(c, prefix) AS (VALUES (1, 'PAYD'), (2, 'PAYN'), (3, 'TRDS'), (4, 'TRDR'), (5, 'TSTR'), (6, 'TSTC')),
       step(j) AS (VALUES (1), (2), (3), (4), (5), (6))
  SELECT 'BCJ', (c - 1) * 6 + j, prefix || printf('%02d', j * 10), 'BTCY-' || c, 'PHYC' FROM cycle, step;
INSERT INTO val(obj, attr, value)
  SELECT 'BCJ-' || obj_no, 'JobClass', CASE WHEN obj_no % 2 = 0 THEN 'A' ELSE 'B' END FROM objects WHERE cid = 'BCJ'
  UNION ALL SELECT 'BCJ-' || obj_no, 'ReturnCode', CASE WHEN obj_no = 15 THEN 12 WHEN obj_no % 9 = 0 THEN 4 ELSE 0 END
            FROM objects WHERE cid = 'BCJ'
  UNION ALL SELECT 'BCJ-' || obj_no, 'LastRun', systime(printf('2026-01-05 %02d:%02d:00', 6 + obj_no % 12, obj_no % 60))
            FROM objects WHERE cid = 'BCJ'
  UNION ALL SELECT 'BCJ-' || obj_no, 'CurrentState',
                   CASE WHEN obj_no = 15 THEN 'BCJ/STCR-1/STTP-55/T/State' ELSE 'BCJ/STCR-1/STTP-54/T/State' END
            FROM objects WHERE cid = 'BCJ';
INSERT INTO obj(cid, no, name, parent, link)
  WITH sys(s, code) AS (VALUES (1, 'A'), (2, 'B'), (3, 'C')),
       job(j, name) AS (VALUES (1, 'BACKUP'), (2, 'EXTRACT'), (3, 'BILLING'), (4, 'ARCHIVE'))
  SELECT 'BATC', (s - 1) * 4 + j, code || name, 'MVSS-' || s, 'PHYC' FROM sys, job;
INSERT INTO val(obj, attr, value)
  SELECT 'BATC-' || obj_no, 'JobClass', 'A' FROM objects WHERE cid = 'BATC'
  UNION ALL SELECT 'BATC-' || obj_no, 'ReturnCode', CASE WHEN obj_no = 6 THEN 8 ELSE 0 END FROM objects WHERE cid = 'BATC'
  UNION ALL SELECT 'BATC-' || obj_no, 'LastRun', systime(printf('2026-01-05 %02d:15:00', obj_no + 1)) FROM objects WHERE cid = 'BATC'
  UNION ALL SELECT 'BATC-' || obj_no, 'CurrentState',
                   CASE WHEN obj_no = 6 THEN 'BATC/STCR-1/STTP-50/T/State' ELSE 'BATC/STCR-1/STTP-48/T/State' END
            FROM objects WHERE cid = 'BATC';
-- The state history of the cycles and jobs: one row per change of state.
INSERT INTO history(obj, srctime, current_state, desired_state, alert_state)
  WITH day(d) AS (VALUES (1), (2), (3), (4), (5))
  SELECT 'BTCY-' || o.obj_no, printf('2026-01-%02d 06:00:00', d), 43, 42, 1 FROM objects o, day WHERE o.cid = 'BTCY'
  UNION ALL SELECT 'BTCY-' || o.obj_no, printf('2026-01-%02d 06:01:00', d), 65, 42, 1 FROM objects o, day WHERE o.cid = 'BTCY'
  UNION ALL SELECT 'BTCY-' || o.obj_no, printf('2026-01-%02d 07:30:00', d),
                   CASE WHEN o.obj_no = 3 AND d = 5 THEN 44 ELSE 42 END, 42,
                   CASE WHEN o.obj_no = 3 AND d = 5 THEN 3 ELSE 1 END FROM objects o, day WHERE o.cid = 'BTCY'
  UNION ALL SELECT 'BCJ-' || o.obj_no, printf('2026-01-%02d %02d:%02d:00', d, 6 + o.obj_no % 12, o.obj_no % 60),
                   CASE WHEN o.obj_no = 15 AND d = 5 THEN 55 ELSE 54 END, 54,
                   CASE WHEN o.obj_no = 15 AND d = 5 THEN 3 ELSE 1 END FROM objects o, day WHERE o.cid = 'BCJ'
  UNION ALL SELECT 'BATC-' || o.obj_no, printf('2026-01-%02d %02d:15:00', d, o.obj_no + 1),
                   CASE WHEN o.obj_no = 6 AND d >= 4 THEN 50 ELSE 48 END, 48,
                   CASE WHEN o.obj_no = 6 AND d >= 4 THEN 2 ELSE 1 END FROM objects o, day WHERE o.cid = 'BATC';

-- ---------------------------------------------------------------- Unix and Windows hosts, Veritas storage
INSERT INTO obj(cid, no, name, parent, link)
  WITH host(h) AS (VALUES (1), (2), (3), (4), (5), (6))
  SELECT 'UNXH', h, 'unixhost' || h, 'BUSC-1', 'PHYC' FROM host;
INSERT INTO val(obj, attr, value)
  SELECT 'UNXH-' || obj_no, 'HostName', name || '.example.net' FROM objects WHERE cid = 'UNXH'
  UNION ALL SELECT 'UNXH-' || obj_no, 'OSLevel', CASE WHEN obj_no <= 3 THEN 'AIX 7.3' ELSE 'Solaris 11.4' END
            FROM objects WHERE cid = 'UNXH'
  UNION ALL SELECT 'UNXH-' || obj_no, 'CPUPercent', (obj_no * 17) % 100 FROM objects WHERE cid = 'UNXH'
  UNION ALL SELECT 'UNXH-' || obj_no, 'CurrentState', 'UNXH/STCR-1/STTP-57/T/State' FROM objects WHERE cid = 'UNXH';
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('WNTH', 1, 'OPS-CONSOLE-01', 'BUSC-1', 'PHYC'),
  ('WNTH', 2, 'OPS-CONSOLE-02', 'BUSC-1', 'PHYC'),
  ('WNTH', 3, 'FILESRV-01', 'BUSC-1', 'PHYC'),
  ('WNTH', 4, 'MAILSRV-01', 'BUSC-1', 'PHYC');
INSERT INTO val(obj, attr, value)
  SELECT 'WNTH-' || obj_no, 'HostName', lower(name) || '.example.net' FROM objects WHERE cid = 'WNTH'
  UNION ALL SELECT 'WNTH-' || obj_no, 'OSLevel', 'Windows Server 2022' FROM objects WHERE cid = 'WNTH'
  UNION ALL SELECT 'WNTH-' || obj_no, 'CurrentState', 'WNTH/STCR-1/STTP-61/T/State' FROM objects WHERE cid = 'WNTH';
-- Disk groups on the first three Unix hosts, two volumes each, one plex
-- per volume, two sub-disks per plex.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('VDG', 1, 'rootdg', 'UNXH-1', 'PHYC'), ('VDG', 2, 'datadg', 'UNXH-2', 'PHYC'), ('VDG', 3, 'appdg', 'UNXH-3', 'PHYC');
INSERT INTO obj(cid, no, name, parent, link)
  WITH dg(g) AS (VALUES (1), (2), (3)), vol(v) AS (VALUES (1), (2))
  SELECT 'VVOL', (g - 1) * 2 + v, 'vol0' || v, 'VDG-' || g, 'PHYC' FROM dg, vol;
INSERT INTO obj(cid, no, name, parent, link)
  SELECT 'VPLX', obj_no, name || '-01', 'VVOL-' || obj_no, 'PHYC' FROM objects WHERE cid = 'VVOL';
INSERT INTO obj(cid, no, name, parent, link)
  WITH plex(p) AS (VALUES (1), (2), (3), (4), (5), (6)), sd(s) AS (VALUES (1), (2))
  SELECT 'VSD', (p - 1) * 2 + s, 'disk' || p || '-0' || s, 'VDG-' || ((p + 1) / 2), 'PHYC' FROM plex, sd;
-- A sub-disk is the source of the links to its disk group and its plex.
INSERT INTO link(type, src, dst)
  SELECT 'VGSD', 'VSD-' || obj_no, 'VDG-' || (((obj_no + 1) / 2 + 1) / 2) FROM objects WHERE cid = 'VSD'
  UNION ALL SELECT 'VPXS', 'VSD-' || obj_no, 'VPLX-' || ((obj_no + 1) / 2) FROM objects WHERE cid = 'VSD';
INSERT INTO val(obj, attr, value)
  SELECT 'VDG-' || obj_no, 'DiskCount', 4 FROM objects WHERE cid = 'VDG'
  UNION ALL SELECT 'VVOL-' || obj_no, 'SizeMB', 2048 * obj_no FROM objects WHERE cid = 'VVOL'
  UNION ALL SELECT 'VPLX-' || obj_no, 'Layout', CASE WHEN obj_no % 2 = 0 THEN 'STRIPE' ELSE 'CONCAT' END FROM objects WHERE cid = 'VPLX'
  UNION ALL SELECT 'VSD-' || obj_no, 'Offset', ((obj_no - 1) % 2) * 1024 FROM objects WHERE cid = 'VSD'
  UNION ALL SELECT 'VSD-' || obj_no, 'SizeMB', 1024 FROM objects WHERE cid = 'VSD';

-- ---------------------------------------------------------------- network
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('IPSN', 1, '10.1.20.0', 'BUSC-1', 'PHYC'),
  ('IPSN', 2, '10.2.40.0', 'BUSC-1', 'PHYC'),
  ('IPSG', 1, 'Operations LAN', 'IPSN-1', 'PHYC'),
  ('IPSG', 2, 'Server LAN', 'IPSN-1', 'PHYC'),
  ('IPSG', 3, 'Backup LAN', 'IPSN-1', 'PHYC'),
  ('IPSG', 4, 'Branch LAN', 'IPSN-2', 'PHYC'),
  ('IPSG', 5, 'Branch WAN', 'IPSN-2', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('IPSN-1', 'IPAddress', '10.1.20.0'), ('IPSN-1', 'IPSubnet', '255.255.255.0'), ('IPSN-1', 'IPStatus', 'Normal'),
  ('IPSN-1', 'IPNetworkName', 'Headquarters'), ('IPSN-1', 'TopMSegmentCount', 3), ('IPSN-1', 'TopMInterfaceCount', 24),
  ('IPSN-2', 'IPAddress', '10.2.40.0'), ('IPSN-2', 'IPSubnet', '255.255.255.0'), ('IPSN-2', 'IPStatus', 'Marginal'),
  ('IPSN-2', 'IPNetworkName', 'Branch office'), ('IPSN-2', 'TopMSegmentCount', 2), ('IPSN-2', 'TopMInterfaceCount', 9);
INSERT INTO val(obj, attr, value)
  SELECT 'IPSG-' || obj_no, 'IPStatus', 'Normal' FROM objects WHERE cid = 'IPSG'
  UNION ALL SELECT 'IPSG-' || obj_no, 'SegmentType', CASE WHEN name LIKE '%WAN' THEN 'Serial' ELSE 'Ethernet' END
            FROM objects WHERE cid = 'IPSG'
  UNION ALL SELECT 'IPSG-' || obj_no, 'TopMInterfaceCount', 3 + obj_no FROM objects WHERE cid = 'IPSG';
INSERT INTO obj(cid, no, name, parent, link)
  WITH host(h) AS (VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10))
  SELECT 'SNHO', h, CASE WHEN h <= 6 THEN 'router' ELSE 'switch' END || h, 'IPSG-' || (1 + (h - 1) % 5), 'PHYC' FROM host;
INSERT INTO val(obj, attr, value)
  SELECT 'SNHO-' || obj_no, 'IPHostName', name || '.example.net' FROM objects WHERE cid = 'SNHO'
  UNION ALL SELECT 'SNHO-' || obj_no, 'IPAddress', CASE WHEN obj_no % 5 = 4 OR obj_no % 5 = 0 THEN '10.2.40.' ELSE '10.1.20.' END
                   || (obj_no + 1) FROM objects WHERE cid = 'SNHO'
  UNION ALL SELECT 'SNHO-' || obj_no, 'Vendor', CASE WHEN obj_no <= 6 THEN 'Cisco' ELSE 'Juniper' END FROM objects WHERE cid = 'SNHO';

-- ---------------------------------------------------------------- inventory
-- The folder ids are those of the sample inventory in data/sms-site.sql.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('SMSS', 1, 'Central Site A01', 'BUSC-1', 'PHYC'),
  ('SMSS', 2, 'Branch Office B02', 'SMSS-1', 'PHYC'),
  ('SMSM', 1, 'OPS-CONSOLE-01', 'SMSS-1', 'PHYC'),
  ('SMSM', 2, 'OPS-CONSOLE-02', 'SMSS-1', 'PHYC'),
  ('SMSM', 3, 'FILESRV-01', 'SMSS-1', 'PHYC'),
  ('SMSM', 4, 'BRANCH-PC-01', 'SMSS-2', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('SMSS-1', 'FolderID', 'A01'), ('SMSS-1', 'ContainerType', 'Site'),
  ('SMSS-2', 'FolderID', 'A01|B02'), ('SMSS-2', 'ContainerType', 'Site'),
  ('SMSM-1', 'FolderID', 'A01|PELMORA|A0100001'), ('SMSM-1', 'ContainerType', 'Machine'),
  ('SMSM-2', 'FolderID', 'A01|PELMORA|A0100002'), ('SMSM-2', 'ContainerType', 'Machine'),
  ('SMSM-3', 'FolderID', 'A01|PELMORA|A0100003'), ('SMSM-3', 'ContainerType', 'Machine'),
  ('SMSM-4', 'FolderID', 'A01|B02|B0200001'), ('SMSM-4', 'ContainerType', 'Machine');

-- ---------------------------------------------------------------- lines of business
-- Each LOB view holds entries that stand for physical objects.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('LOB', 1, 'Payroll', 'LOBC-1', 'LOBC'),
  ('LOB', 2, 'Trading', 'LOBC-1', 'LOBC'),
  ('LOB', 3, 'Online Banking', 'LOBC-1', 'LOBC'),
  ('LOB', 10, 'SYSA', 'LOB-1', 'LOBC'),
  ('LOB', 11, 'PAYROLL DAILY', 'LOB-1', 'LOBC'),
  ('LOB', 12, 'PAYROLL NIGHTLY', 'LOB-1', 'LOBC'),
  ('LOB', 13, 'PAY.SYSA.MASTER.FILE', 'LOB-1', 'LOBC'),
  ('LOB', 14, 'CICSPA1', 'LOB-1', 'LOBC'),
  ('LOB', 15, 'FILESRV-01', 'LOB-1', 'LOBC'),
  ('LOB', 20, 'SYSB', 'LOB-2', 'LOBC'),
  ('LOB', 21, 'CICSPB1', 'LOB-2', 'LOBC'),
  ('LOB', 22, 'TRADING SETTLEMENT', 'LOB-2', 'LOBC'),
  ('LOB', 23, 'TRD.SYSB.MASTER.FILE', 'LOB-2', 'LOBC'),
  ('LOB', 24, 'unixhost3', 'LOB-2', 'LOBC'),
  ('LOB', 25, 'Branch Office', 'LOB-2', 'LOBC'),
  ('LOB', 30, 'PLEXPROD', 'LOB-3', 'LOBC'),
  ('LOB', 31, 'CICSPA2', 'LOB-3', 'LOBC'),
  ('LOB', 32, 'unixhost1', 'LOB-3', 'LOBC'),
  ('LOB', 33, '10.1.20.0', 'LOB-3', 'LOBC'),
  ('LOB', 34, 'OPS-CONSOLE-01', 'LOB-3', 'LOBC');
INSERT INTO link(type, src, dst) VALUES
  ('LOBL', 'LOB-10', 'MVSS-1'), ('LOBL', 'LOB-11', 'BTCY-1'), ('LOBL', 'LOB-12', 'BTCY-2'),
  ('LOBL', 'LOB-13', 'DSN-11'), ('LOBL', 'LOB-14', 'CICS-1'), ('LOBL', 'LOB-15', 'WNTH-3'),
  ('LOBL', 'LOB-20', 'MVSS-2'), ('LOBL', 'LOB-21', 'CICS-3'), ('LOBL', 'LOB-22', 'BTCY-3'),
  ('LOBL', 'LOB-23', 'DSN-27'), ('LOBL', 'LOB-24', 'UNXH-3'), ('LOBL', 'LOB-25', 'SMSS-2'),
  ('LOBL', 'LOB-30', 'CIPX-1'), ('LOBL', 'LOB-31', 'CICS-2'), ('LOBL', 'LOB-32', 'UNXH-1'),
  ('LOBL', 'LOB-33', 'IPSN-1'), ('LOBL', 'LOB-34', 'SMSM-1');
INSERT INTO val(obj, attr, value)
  SELECT 'LOB-' || l.src_no, 'LinkedCID', o.cid FROM links l JOIN objects o ON o.obj_no = l.dst_no AND o.cls_no = l.dst_cls
  WHERE l.link_type = 'LOBL';
INSERT INTO val(obj, attr, value) VALUES
  ('LOB-1', 'Desc', 'Salaries, pensions and expenses'),
  ('LOB-2', 'Desc', 'Securities trading and settlement'),
  ('LOB-3', 'Desc', 'Internet and mobile banking');

-- ---------------------------------------------------------------- alert states
-- Mostly green; the trading line is red, online banking yellow. A state
-- shows on the object and on the objects above it.
INSERT INTO val(obj, attr, value) VALUES
  -- red: a failed settlement job and its cycle, a stopped region
  ('BCJ-15', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'), ('BCJ-15', 'Priority', 'GENC/STCR-1/OPRI-1/T/Priority'),
  ('BTCY-3', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'), ('BTCY-3', 'Priority', 'GENC/STCR-1/OPRI-1/T/Priority'),
  ('BCYS-2', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'),
  ('TRAN-24', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'), ('TRAN-24', 'CurrentState', 'TRAN/STCR-1/STTP-15/T/State'),
  ('CICS-3', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'), ('CICS-3', 'Priority', 'GENC/STCR-1/OPRI-2/T/Priority'),
  ('CICS-3', 'CurrentState', 'CICS/STCR-1/STTP-12/T/State'),
  ('MVSS-2', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'), ('MVSS-2', 'Priority', 'GENC/STCR-1/OPRI-2/T/Priority'),
  ('CIPX-1', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'),
  ('VSD-6', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'), ('VPLX-3', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'),
  ('VVOL-3', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'), ('VDG-2', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'),
  ('UNXH-2', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'),
  ('LOB-2', 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'), ('LOB-2', 'Priority', 'GENC/STCR-1/OPRI-1/T/Priority'),
  ('BUSC-1', 'Desc', 'The managed enterprise'),
  -- yellow: a job that ended with a warning, a marginal branch network,
  -- a migrated dataset, a busy Unix host
  ('BATC-6', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc'),
  ('DSN-16', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc'), ('MCAT-2', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc'),
  ('MVSS-1', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc'),
  ('IPSN-2', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc'), ('IPSG-4', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc'),
  ('UNXH-1', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc'),
  ('LOB-3', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc'),
  ('LOB-1', 'AlertState', 'GENC/STCR-1/ALRS-1/T/Desc');

-- ---------------------------------------------------------------- notes
-- Two ownership notes on red objects and two informational notes; the
-- recipient lists of Trading and of SYSA.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('NOTE', 1, 'Note', 'CICS-3', 'ATRC'),
  ('NOTE', 2, 'Note', 'BTCY-3', 'ATRC'),
  ('NOTE', 3, 'Note', 'MVSS-1', 'ATRC'),
  ('NOTE', 4, 'Note', 'DSN-16', 'ATRC'),
  ('NRCE', 1, 'NRCEObject', 'LOB-2', 'ATRC'),
  ('NRCE', 2, 'NRCEObject', 'MVSS-1', 'ATRC');
INSERT INTO val(obj, attr, value) VALUES
  ('NOTE-1', 'Type', 'Ownership'), ('NOTE-1', 'Status', 'Open'), ('NOTE-1', 'UserID', 'admin'),
  ('NOTE-1', 'Subject', 'Region stopping'), ('NOTE-1', 'Body', 'Investigating the short-on-storage condition.'),
  ('NOTE-1', 'CreatorObjID', 3), ('NOTE-1', 'CreatorCID', 'CICS'),
  ('NOTE-2', 'Type', 'Ownership'), ('NOTE-2', 'Status', 'Open'), ('NOTE-2', 'UserID', 'operator'),
  ('NOTE-2', 'Subject', 'Settlement failed'), ('NOTE-2', 'Body', 'TRDS30 ended with RC 12; rerun after the fix.'),
  ('NOTE-2', 'ProblemID', 'PR-4711'), ('NOTE-2', 'CreatorObjID', 3), ('NOTE-2', 'CreatorCID', 'BTCY'),
  ('NOTE-3', 'Type', 'Informational'), ('NOTE-3', 'UserID', 'admin'),
  ('NOTE-3', 'Subject', 'Maintenance window'), ('NOTE-3', 'Body', 'IPL planned for Sunday 02:00.'),
  ('NOTE-3', 'CreatorObjID', 1), ('NOTE-3', 'CreatorCID', 'MVSS'),
  ('NOTE-4', 'Type', 'Problem'), ('NOTE-4', 'Status', 'Closed'), ('NOTE-4', 'UserID', 'operator'),
  ('NOTE-4', 'Subject', 'Migrated by mistake'), ('NOTE-4', 'Body', 'Recalled; the migration rule is fixed.'),
  ('NOTE-4', 'CreatorObjID', 16), ('NOTE-4', 'CreatorCID', 'DSN'),
  ('NRCE-1', 'DescendentCID', 'BTCY'), ('NRCE-1', 'DescendentID', 0),
  ('NRCE-1', 'RecipientList', 'trading-ops@example.net;batch-oncall@example.net'),
  ('NRCE-2', 'DescendentCID', 'ASID'), ('NRCE-2', 'DescendentID', 0),
  ('NRCE-2', 'RecipientList', 'payroll-ops@example.net;mvs-oncall@example.net'),
  ('CICS-3', 'HasOwnershipNote', 1), ('BTCY-3', 'HasOwnershipNote', 1);
