-- Status views: what the console's status lists read of the files of the
-- CICS regions (registration for monitoring, last update, staleness), the
-- methods that list them, and the view-only fields the lists show.
--
-- Attribute ids 2600-2699 and method ids 2600-2699 are this file's.

INSERT INTO attr_name(name, id) VALUES
  ('DISCOVERY_IND', 2600), ('LastUpdateTime', 2601), ('Stale', 2602), ('Path', 2603),
  -- shown by the status lists only, never stored on an object
  ('checked', 2610), ('priority', 2611), ('RegistrationStatus', 2612);

-- A file is registered for monitoring ("MON") or found by discovery and
-- not monitored ("AUTO"). Every third file is registered, and so is each
-- file that is closed or disabled below: the views open on the registered
-- files that are not open and enabled, and find them.
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('FILE', 'DISCOVERY_IND', 'varchar', 8, 'AUTO', 0),
  ('FILE', 'LastUpdateTime', 'datetime', 0, NULL, 0),
  ('FILE', 'Stale', 'byte', 0, '0', 0);

-- The columns a status list adds of its own: declared on the class, so that
-- the names have ids, and never values of an object.
INSERT INTO static(cid, name, type, length, defval) VALUES
  ('FILE', 'Path', 'varchar', 254, NULL),
  ('FILE', 'checked', 'byte', 0, NULL),
  ('FILE', 'priority', 'varchar', 32, NULL),
  ('FILE', 'RegistrationStatus', 'varchar', 32, NULL);

INSERT INTO method(id, name, descr) VALUES
  (2601, 'FindFiles', 'The CICS files of a region or of the regions of a system');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  -- over f._Open, f._Enabled, f._PriorityID, f._DISCOVERY_IND and f.name
  ('FindFiles', 1, 'where', 'varchar', 'Filter of the files', '');
INSERT INTO bind(cid, method) VALUES ('CICS', 'FindFiles'), ('MVSS', 'FindFiles');

-- The files in every state: open and closed, enabled and disabled,
-- registered and not, each priority, stale and fresh.
INSERT INTO val(obj, attr, value)
  SELECT 'FILE-' || obj_no, 'DISCOVERY_IND',
         CASE WHEN obj_no % 3 = 1 OR obj_no % 5 = 2 OR obj_no % 7 = 0 THEN 'MON' ELSE 'AUTO' END
    FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'EnableStatus', CASE WHEN obj_no % 5 = 2 THEN 'DIS' ELSE 'ENA' END
    FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'Priority', 'GENC/STCR-1/OPRI-' || (1 + obj_no % 5) || '/T/Priority'
    FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'Stale', CASE WHEN obj_no % 4 = 1 THEN 1 ELSE 0 END
    FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'LastUpdateTime',
                   systime('2026-03-' || printf('%02d', 1 + obj_no % 28) || ' ' || printf('%02d', obj_no % 24)
                           || ':15:30')
    FROM objects WHERE cid = 'FILE';

-- ---------------------------------------------------------------- datasets, catalogues, volumes
-- The state search of the views: "<All>" (no filter) before the alert states.
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (2600, 'MethodParamAllValue', 'Any value of a method parameter', 'int', '', 0),
  (2601, 'AlertState', 'Alert states of a search', 'ulong', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (2600, 'All', -1, '<All>', 0, '<All>', '', '', 0),
  (2601, 'Green', 1, 'Green', 1, 'Green', '', '00FF00', 0),
  (2601, 'Yellow', 2, 'Yellow', 2, 'Yellow', '', 'FFFF00', 0),
  (2601, 'Red', 3, 'Red', 3, 'Red', '', 'FF0000', 0);

-- DB2 subsystems, which depend on datasets as CICS regions and batch systems do.
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('DB2', 2601, 'DB2 Subsystem', 'MNO2', 0);
INSERT INTO link_type(code, descr, flags) VALUES ('DSDP', 'Object depends on a dataset', 0);
INSERT INTO permit(link_type, src, dst) VALUES
  ('RUNC', 'MVSS', 'DB2'), ('DSDP', 'DSN', 'CICS'), ('DSDP', 'DSN', 'DB2'), ('DSDP', 'DSN', 'BATC');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('DB2', 1, 'DB2A', 'MVSS-1', 'RUNC'), ('DB2', 2, 'DB2B', 'MVSS-2', 'RUNC');
INSERT INTO link(type, src, dst, flags) VALUES
  ('DSDP', 'DSN-3', 'CICS-1', 0), ('DSDP', 'DSN-3', 'CICS-2', 0), ('DSDP', 'DSN-3', 'DB2-1', 0),
  ('DSDP', 'DSN-3', 'BATC-1', 0), ('DSDP', 'DSN-11', 'CICS-3', 0), ('DSDP', 'DSN-11', 'DB2-2', 0);
-- SYSB's datasets, which the operators of Trading open: each has what
-- depends on it among SYSB's regions (CICS-3, CICS-4), its DB2 subsystem
-- (DB2-2) and its batch jobs (BATC-5 BACKUP, 6 EXTRACT, 7 BILLING, 8
-- ARCHIVE). DSN-17 to 24 are SYS1.SYSB's, 25 to 32 TRD.SYSB's, in the
-- order PARMLIB, PROCLIB, MASTER.FILE, HISTORY, LOADLIB, CNTL,
-- DAILY.EXTRACT, BACKUP.
INSERT INTO link(type, src, dst, flags)
  WITH dep(ds, obj) AS (VALUES
    (17, 'CICS-3'), (17, 'CICS-4'), (17, 'DB2-2'), (18, 'CICS-3'), (18, 'CICS-4'), (18, 'BATC-5'),
    (19, 'DB2-2'), (20, 'BATC-8'), (21, 'CICS-3'), (21, 'CICS-4'), (22, 'BATC-5'), (22, 'BATC-6'),
    (22, 'BATC-7'), (22, 'BATC-8'), (23, 'BATC-6'), (24, 'BATC-5'),
    (25, 'CICS-3'), (26, 'BATC-7'), (27, 'CICS-3'), (27, 'CICS-4'), (27, 'DB2-2'), (27, 'BATC-7'),
    (28, 'DB2-2'), (28, 'BATC-8'), (29, 'CICS-3'), (29, 'CICS-4'), (30, 'BATC-6'), (30, 'BATC-7'),
    (31, 'BATC-6'), (32, 'BATC-5'))
  SELECT 'DSDP', 'DSN-' || ds, obj, 0 FROM dep;

INSERT INTO method(id, name, descr) VALUES
  (2602, 'GetDatasets', 'The datasets of a catalogue, a volume or a system'),
  (2603, 'GetCatalogDatasets', 'The datasets of a catalogue'),
  (2604, 'GetMVSCatalogs', 'The catalogues of a system'),
  (2605, 'GetLogicalVolumes', 'The logical volumes of a system'),
  (2606, 'GetDatasetDependencies', 'The objects that depend on a dataset');
-- The state expressions are "=n" (the state object's number); the name
-- pattern is a LIKE pattern ("%" any text, "_" one character).
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetDatasets', 1, 'desiredStateExpr', 'varchar', 'Desired state', ''),
  ('GetDatasets', 2, 'currentStateExpr', 'varchar', 'Current state', ''),
  ('GetDatasets', 3, 'alertStateExpr', 'varchar', 'Alert state', ''),
  ('GetDatasets', 4, 'namePattern', 'varchar', 'Name pattern', ''),
  ('GetCatalogDatasets', 1, 'desiredStateExpr', 'varchar', 'Desired state', ''),
  ('GetCatalogDatasets', 2, 'currentStateExpr', 'varchar', 'Current state', ''),
  ('GetCatalogDatasets', 3, 'alertStateExpr', 'varchar', 'Alert state', ''),
  ('GetCatalogDatasets', 4, 'namePattern', 'varchar', 'Name pattern', ''),
  ('GetMVSCatalogs', 1, 'namePattern', 'varchar', 'Name pattern', ''),
  ('GetLogicalVolumes', 1, 'desiredStateExpr', 'varchar', 'Desired state', ''),
  ('GetLogicalVolumes', 2, 'currentStateExpr', 'varchar', 'Current state', ''),
  ('GetLogicalVolumes', 3, 'alertStateExpr', 'varchar', 'Alert state', '');
INSERT INTO bind(cid, method) VALUES
  ('MCAT', 'GetDatasets'), ('SYLV', 'GetDatasets'), ('MVSS', 'GetDatasets'), ('MCAT', 'GetCatalogDatasets'),
  ('MVSS', 'GetMVSCatalogs'), ('MVSS', 'GetLogicalVolumes'), ('DSN', 'GetDatasetDependencies');

-- Datasets in every state, on the volumes of their system; alert states
-- (below SYSB, which is red, so that no container is greener than what it
-- holds), priorities and owners of every kind.
INSERT INTO val(obj, attr, value)
  SELECT 'DSN-' || obj_no, 'VolumeSerial',
         'PRD' || substr('AABBCC', (obj_no - 1) / 8 + 1, 1) || printf('%02d', 1 + obj_no % 6)
    FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'DSN-' || obj_no, 'CurrentState',
                   'DSN/STCR-1/STTP-' || CASE WHEN obj_no % 8 = 0 THEN 26 WHEN obj_no % 5 = 0 THEN 25 ELSE 24 END
                   || '/T/State'
    FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'DSN-' || obj_no, 'DesiredState',
                   'DSN/STCR-1/STTP-' || CASE WHEN obj_no % 8 = 0 THEN 26 ELSE 24 END || '/T/State'
    FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'DSN-' || obj_no, 'AlertState',
                   'GENC/STCR-1/ALRS-' || CASE WHEN obj_no % 5 = 0 THEN 3 WHEN obj_no % 3 = 1 THEN 2 ELSE 1 END
                   || '/T/Desc'
    FROM objects WHERE cid = 'DSN' AND obj_no BETWEEN 17 AND 32
  UNION ALL SELECT 'DSN-' || obj_no, 'Priority', 'GENC/STCR-1/OPRI-' || (1 + obj_no % 5) || '/T/Priority'
    FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'DSN-' || obj_no, 'HasOwnershipNote', CASE WHEN obj_no % 7 = 2 THEN 1 ELSE 0 END
    FROM objects WHERE cid = 'DSN'
  UNION ALL SELECT 'SYLV-' || obj_no, 'CurrentState',
                   'SYLV/STCR-1/STTP-' || CASE WHEN obj_no % 4 = 0 THEN 32 WHEN obj_no % 6 = 5 THEN 33 ELSE 31 END
                   || '/T/State'
    FROM objects WHERE cid = 'SYLV'
  UNION ALL SELECT 'SYLV-' || obj_no, 'AlertState',
                   'GENC/STCR-1/ALRS-' || CASE WHEN obj_no % 4 = 0 THEN 3 ELSE 1 END || '/T/Desc'
    FROM objects WHERE cid = 'SYLV' AND obj_no BETWEEN 7 AND 12
  UNION ALL SELECT 'MCAT-' || obj_no, 'AlertState', 'GENC/STCR-1/ALRS-3/T/Desc'
    FROM objects WHERE cid = 'MCAT' AND obj_no IN (3, 4)
  UNION ALL SELECT 'MCAT-' || obj_no, 'CurrentState',
                   'MCAT/STCR-1/STTP-' || CASE WHEN obj_no = 4 THEN 29 ELSE 28 END || '/T/State'
    FROM objects WHERE cid = 'MCAT';

-- ---------------------------------------------------------------- address spaces
INSERT INTO attr_name(name, id) VALUES
  ('FirstDiscoveryDate', 2620), ('LatestDiscoveryDate', 2621), ('ReportingSystem', 2622), ('parent_id', 2623),
  ('parent_cid', 2624), ('Location', 2625);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('ASID', 'FirstDiscoveryDate', 'datetime', 0, NULL, 0),
  ('ASID', 'LatestDiscoveryDate', 'datetime', 0, NULL, 0);
INSERT INTO static(cid, name, type, length, defval) VALUES
  ('ASID', 'ReportingSystem', 'varchar', 64, NULL),
  ('ASID', 'parent_id', 'ulong', 0, NULL),
  ('ASID', 'parent_cid', 'varchar', 4, NULL),
  -- a system's location as the reclassify dialog lists it: its description
  ('MVSS', 'Location', 'varchar', 255, NULL);

-- The kinds an address space can be given (those with a flag other than
-- 0x100), the complexes that hold the systems, and the types of managed objects.
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('MJOB', 2602, 'MVS Job', 'MNO2', 0),
  ('MSTC', 2603, 'Started Task', 'MJOB', 1),
  ('MTSU', 2604, 'TSO User', 'MJOB', 1),
  ('MBJB', 2605, 'MVS Batch Job', 'MJOB', 1),
  ('MJHD', 2606, 'Hidden Job Kind', 'MJOB', 256),
  ('MJZR', 2607, 'Unflagged Job Kind', 'MJOB', 0),
  ('COMP', 2608, 'Complex', 'MNO2', 0);
INSERT INTO link_type(code, descr, flags) VALUES ('CMPX', 'Complex holds a system', 0);
INSERT INTO permit(link_type, src, dst) VALUES
  ('RUNC', 'MVSS', 'MSTC'), ('RUNC', 'MVSS', 'MTSU'), ('RUNC', 'MVSS', 'MBJB'),
  ('CMPX', 'BUSC', 'COMP'), ('CMPX', 'COMP', 'MVSS');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('COMP', 1, 'PLEXP1', 'BUSC-1', 'CMPX'), ('COMP', 2, 'PLEXT1', 'BUSC-1', 'CMPX');
INSERT INTO link(type, src, dst, flags) VALUES
  ('CMPX', 'COMP-1', 'MVSS-1', 0), ('CMPX', 'COMP-1', 'MVSS-2', 0), ('CMPX', 'COMP-2', 'MVSS-3', 0);
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (2602, 'ManagedObjectTypes', 'Types of managed objects', 'int', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (2602, 'OS', 1, 'Operating system', 1, 'OS', '', '', 0),
  (2602, 'DB', 2, 'Database', 2, 'DB', '', '', 0);

INSERT INTO method(id, name, descr) VALUES
  (2607, 'GetMVSAddressSpaces', 'The address spaces of a system that have no class yet'),
  (2608, 'SetObjectClass', 'Give an address space a class and a host system'),
  (2609, 'FindParentLinks', 'The links to an object and to its parents'),
  (2610, 'GetManagedObjects', 'The objects of a type that a complex holds');
-- The patterns are conditions "LIKE 'pattern'".
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetMVSAddressSpaces', 1, 'NamePattern', 'varchar', 'Name', ''),
  ('GetMVSAddressSpaces', 2, 'ResourceTypePattern', 'varchar', 'Resource type', ''),
  ('GetMVSAddressSpaces', 3, 'SMFIDPattern', 'varchar', 'SMF id', ''),
  ('GetMVSAddressSpaces', 4, 'StatePattern', 'varchar', 'State', ''),
  ('SetObjectClass', 1, 'ObjectClassID', 'varchar', 'The new class', ''),
  ('SetObjectClass', 2, 'AltParentClassID', 'varchar', 'Class of the host system', ''),
  ('SetObjectClass', 3, 'AltParentInstanceID', 'int', 'Number of the host system', ''),
  ('FindParentLinks', 1, 'MaxGenerations', 'int', 'Generations to go up', '1'),
  ('GetManagedObjects', 1, 'ObjectType', 'int', 'Managed object type', '');
INSERT INTO bind(cid, method) VALUES
  ('MVSS', 'GetMVSAddressSpaces'), ('ASID', 'SetObjectClass'), ('MNO2', 'FindParentLinks'),
  ('COMP', 'GetManagedObjects');

INSERT INTO val(obj, attr, value)
  SELECT 'ASID-' || obj_no, 'FirstDiscoveryDate', systime('2026-02-' || printf('%02d', 1 + obj_no % 27) || ' 04:00:00')
    FROM objects WHERE cid = 'ASID'
  UNION ALL SELECT 'ASID-' || obj_no, 'LatestDiscoveryDate', systime('2026-03-' || printf('%02d', 1 + obj_no % 27) || ' 05:30:00')
    FROM objects WHERE cid = 'ASID'
  UNION ALL SELECT 'ASID-' || obj_no, 'CurrentState',
                   'ASID/STCR-1/STTP-' || CASE WHEN obj_no % 6 = 0 THEN 6 WHEN obj_no % 11 = 0 THEN 7 ELSE 5 END
                   || '/T/State'
    FROM objects WHERE cid = 'ASID';

-- Pictures of the DB2 subsystems and the complexes.
INSERT INTO type_value(cid, name, value) VALUES
  ('DB2', 'LargeIconName', '#428'), ('DB2', 'SmallIconName', '#428'),
  ('COMP', 'LargeIconName', '#429'), ('COMP', 'SmallIconName', '#429');
