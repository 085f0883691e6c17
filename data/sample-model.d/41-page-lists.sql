-- The page lists of the classes whose own pages the files before this one
-- leave out, with the values those pages show: the batch pages, the rules
-- and current-messages pages, the SMS attribute pages, the console-trap and
-- upload-security pages of the systems and complexes, the attribute listings, the
-- trouble tickets and a hosted control page; then every managed class still
-- without a page list gets the general page, so that no Properties opens
-- nothing.
--
-- Attribute ids 4100-4199, class numbers 4100-4199, page objects from
-- PAGE-4100 and exceptions and messages from 4100 are this file's.

INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 4100, 'Batch Cycle Set', 'ROOT-0', 'GENC'),
  ('PAGE', 4101, 'Batch Cycle', 'ROOT-0', 'GENC'),
  ('PAGE', 4102, 'Cycle Statistics', 'ROOT-0', 'GENC'),
  ('PAGE', 4103, 'Schedule', 'ROOT-0', 'GENC'),
  ('PAGE', 4104, 'Batch Job', 'ROOT-0', 'GENC'),
  ('PAGE', 4105, 'Cycle Job', 'ROOT-0', 'GENC'),
  ('PAGE', 4106, 'Rules', 'ROOT-0', 'GENC'),
  ('PAGE', 4108, 'SMS Attributes', 'ROOT-0', 'GENC'),
  ('PAGE', 4109, 'Console Trap', 'ROOT-0', 'GENC'),
  ('PAGE', 4110, 'Attribute Listing', 'ROOT-0', 'GENC'),
  ('PAGE', 4111, 'Own Attributes', 'ROOT-0', 'GENC'),
  ('PAGE', 4112, 'Managed Attributes', 'ROOT-0', 'GENC'),
  ('PAGE', 4113, 'Managed Node', 'ROOT-0', 'GENC'),
  ('PAGE', 4114, 'Trouble Tickets', 'ROOT-0', 'GENC'),
  ('PAGE', 4115, 'Demo Page', 'ROOT-0', 'GENC'),
  ('PAGE', 4116, 'Complex', 'ROOT-0', 'GENC'),
  ('PAGE', 4117, 'Disk Volume', 'ROOT-0', 'GENC'),
  ('PAGE', 4118, 'Dataset', 'ROOT-0', 'GENC'),
  ('PAGE', 4119, 'TNG Attributes', 'ROOT-0', 'GENC'),
  ('PAGE', 4130, 'Upload Security', 'ROOT-0', 'GENC'),
  -- after the general pages of every class
  ('PAGE', 4190, 'Exceptions', 'ROOT-0', 'GENC'),
  ('PAGE', 4191, 'Current Messages', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-4100', 'FnName', 'CreatePgBatchCycleSet'), ('PAGE-4100', 'DLLName', 'veltrix.exe'),
  ('PAGE-4101', 'FnName', 'CreatePgBatchCycle'), ('PAGE-4101', 'DLLName', 'veltrix.exe'),
  ('PAGE-4102', 'FnName', 'CreatePgBatchCycleStatistics'), ('PAGE-4102', 'DLLName', 'veltrix.exe'),
  ('PAGE-4103', 'FnName', 'CreatePgSchedule'), ('PAGE-4103', 'DLLName', 'veltrix.exe'),
  ('PAGE-4104', 'FnName', 'CreatePgBatch'), ('PAGE-4104', 'DLLName', 'veltrix.exe'),
  ('PAGE-4105', 'FnName', 'CreatePgBatchCycleJob'), ('PAGE-4105', 'DLLName', 'veltrix.exe'),
  ('PAGE-4106', 'FnName', 'CreatePgRuleTemplates'), ('PAGE-4106', 'DLLName', 'veltrix.exe'),
  ('PAGE-4191', 'FnName', 'CreatePgDefineMsgs'), ('PAGE-4191', 'DLLName', 'veltrix.exe'),
  ('PAGE-4108', 'FnName', 'CreatePgGenericSMSAttribs'), ('PAGE-4108', 'DLLName', 'veltrix.exe'),
  ('PAGE-4109', 'FnName', 'CreatePgUploadConsoleTrapJob'), ('PAGE-4109', 'DLLName', 'veltrix.exe'),
  ('PAGE-4110', 'FnName', 'CreatePgGenericAttribs'), ('PAGE-4110', 'DLLName', 'veltrix.exe'),
  ('PAGE-4111', 'FnName', 'CreatePgDerivedAttribs'), ('PAGE-4111', 'DLLName', 'veltrix.exe'),
  ('PAGE-4112', 'FnName', 'CreatePgDerivedMNO2Attribs'), ('PAGE-4112', 'DLLName', 'veltrix.exe'),
  ('PAGE-4113', 'FnName', 'CreatePgVeltrixObject'), ('PAGE-4113', 'DLLName', 'veltrix.exe'),
  ('PAGE-4114', 'FnName', 'CreatePgTickets'), ('PAGE-4114', 'DLLName', 'veltrix.exe'),
  -- a control of its own library: the console hosts it by its id
  ('PAGE-4115', 'FnName', 'Veltrix.DemoPage'), ('PAGE-4115', 'DLLName', 'veltrixdemo.so'),
  ('PAGE-4116', 'FnName', 'CreatePgComplex'), ('PAGE-4116', 'DLLName', 'veltrix.exe'),
  ('PAGE-4117', 'FnName', 'CreatePgDASD'), ('PAGE-4117', 'DLLName', 'veltrix.exe'),
  ('PAGE-4118', 'FnName', 'CreatePgDataSet'), ('PAGE-4118', 'DLLName', 'veltrix.exe'),
  ('PAGE-4119', 'FnName', 'CreatePgTNMODerivedAttribs'), ('PAGE-4119', 'DLLName', 'veltrix.exe'),
  ('PAGE-4130', 'FnName', 'CreatePgUploadSecurity'), ('PAGE-4130', 'DLLName', 'veltrix.exe'),
  ('PAGE-4190', 'FnName', 'CreatePgExceptions'), ('PAGE-4190', 'DLLName', 'veltrix.exe');

-- ---------------------------------------------------------------- batch
-- Cycle sets, cycles, key jobs and cycle jobs show their own attribute
-- pages in place of the general one; a cycle adds its statistics and its
-- schedule. The statistics page finds the current state by its number.
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES ('BTCY', 'CurrentStateID', 'ulong', 0, '0', 0);
INSERT INTO val(obj, attr, value)
  SELECT 'BTCY-' || v.obj_no, 'CurrentStateID',
         CAST(replace(substr(v.value, instr(v.value, 'STTP-') + 5), '/T/State', '') AS INTEGER)
    FROM attr_values v JOIN objects o ON o.obj_no = v.obj_no AND o.cls_no = v.cls_no
   WHERE o.cid = 'BTCY' AND v.attr_id = (SELECT id FROM attr_name WHERE name = 'CurrentState');
INSERT INTO val(obj, attr, value) VALUES
  ('BTCY-1', 'ReorderDelayMinutes', 15), ('BTCY-1', 'OrderSynced', 1),
  ('BTCY-3', 'ReorderDelayMinutes', 30),
  ('BATC-1', 'InitiatingPriority', 40), ('BATC-1', 'TerminatingPriority', 60),
  ('BATC-6', 'InitiatingPriority', 80), ('BATC-6', 'TerminatingPriority', 90);
-- The other jobs run at priorities of their own too.
INSERT INTO val(obj, attr, value)
  SELECT 'BATC-' || obj_no, 'InitiatingPriority', 20 + obj_no FROM objects WHERE cid = 'BATC' AND obj_no NOT IN (1, 6)
  UNION ALL SELECT 'BATC-' || obj_no, 'TerminatingPriority', 40 + obj_no FROM objects WHERE cid = 'BATC'
            AND obj_no NOT IN (1, 6);
-- The cycle jobs' own state numbers, from their current state.
INSERT INTO val(obj, attr, value)
  SELECT 'BCJ-' || v.obj_no, 'currentstate',
         CAST(replace(substr(v.value, instr(v.value, 'STTP-') + 5), '/T/State', '') AS INTEGER)
    FROM attr_values v JOIN objects o ON o.obj_no = v.obj_no AND o.cls_no = v.cls_no
   WHERE o.cid = 'BCJ' AND v.attr_id = (SELECT id FROM attr_name WHERE name = 'CurrentState');
INSERT INTO val(obj, attr, value)
  SELECT 'BCJ-' || obj_no, 'desiredstate', (SELECT obj_no FROM objects WHERE cid = 'STTP' AND name = 'BCJ_COMPLETED')
    FROM objects WHERE cid = 'BCJ';
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('BCYS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4100'),
  ('BTCY', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4101'),
  ('BTCY', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4102'),
  ('BTCY', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4103'),
  ('BATC', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4104'),
  ('BCJ', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4105');

-- ---------------------------------------------------------------- MVS systems and complexes
-- A system's console-trap job: registered on SYSA and taking part in its
-- sysplex; SYSB not registered. The rules page lists the rules of a
-- system. A complex is the upload source of its systems and keeps the
-- logons of the upload.
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('MVSS', 'ConsoleTrapStatus', 'int', 0, '0', 0), ('MVSS', 'SysplexResource', 'byte', 0, '0', 0),
  ('COMP', 'OmegamonUserID', 'varchar', 8, NULL, 0), ('COMP', 'OmegamonPassword', 'varchar', 255, NULL, 0),
  ('COMP', 'UploadUserID', 'varchar', 8, NULL, 0), ('COMP', 'UploadPassword', 'varchar', 255, NULL, 0);
INSERT INTO meta_obj_attr_range(cid, attr_id, enum_id, flags) VALUES
  ('MVSS', (SELECT id FROM attr_name WHERE name = 'ConsoleTrapStatus'), 3500, 0);
INSERT INTO val(obj, attr, value) VALUES
  ('MVSS-1', 'ConsoleTrapStatus', 1), ('MVSS-1', 'SysplexResource', 1),
  ('COMP-1', 'OmegamonUserID', 'OPER1'), ('COMP-1', 'UploadUserID', 'UPLDP1'),
  ('COMP-2', 'OmegamonUserID', 'OPER2'), ('COMP-2', 'UploadUserID', 'UPLDT1');
INSERT INTO bind(cid, method) VALUES ('MVSS', 'SendMVSRegisterObjects');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('MVSS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4106'),
  ('MVSS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4109');

-- ---------------------------------------------------------------- SMS inventory
INSERT INTO type_value(cid, name, value)
  SELECT 'SMSD', 'AttributePages', 'APGS:ROOT:PAGE'
   WHERE NOT EXISTS (SELECT 1 FROM objtype_attrs a JOIN attr_name n ON n.id = a.attr_id
                      WHERE a.cid = 'SMSD' AND n.name = 'AttributePages');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('SMSS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4108'),
  ('SMSM', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4108'),
  ('SMSD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4108');

-- ---------------------------------------------------------------- attribute listings
-- In place of the general page: the Unix hosts list every attribute, the
-- SMS packages those of their own class; the SMS site folders show the
-- general page that also tells of a deleted folder. The Unix hosts carry
-- their trouble tickets, the Windows hosts a hosted demo page.
INSERT INTO type_value(cid, name, value)
  SELECT c.cid, 'AttributePages', 'APGS:ROOT:PAGE' FROM (SELECT 'SITF' AS cid UNION ALL SELECT 'PKGF') c
   WHERE NOT EXISTS (SELECT 1 FROM objtype_attrs a JOIN attr_name n ON n.id = a.attr_id
                      WHERE a.cid = c.cid AND n.name = 'AttributePages');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('UNXH', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4110'),
  ('UNXH', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4114'),
  ('SITF', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4113'),
  ('PKGF', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4111'),
  ('WNTH', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4115');

-- Managed nodes of the network management framework (TNMO) and the
-- workstations among them, with the node's identity as sixteen bytes.
INSERT INTO attr_name(name, id) VALUES ('uuid', 4100), ('NodeLabel', 4101), ('AgentVersion', 4102);
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('TNMO', 4100, 'Managed Node', 'MNO2', 0),
  ('TNWS', 4101, 'Managed Workstation', 'TNMO', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('TNMO', 'LargeIconName', '#436'), ('TNMO', 'SmallIconName', '#436'),
  ('TNMO', 'LargeDeletedIconName', '#536'), ('TNMO', 'SmallDeletedIconName', '#536'),
  ('TNWS', 'LargeIconName', '#436'), ('TNWS', 'SmallIconName', '#436'),
  ('TNWS', 'LargeDeletedIconName', '#536'), ('TNWS', 'SmallDeletedIconName', '#536'),
  ('TNMO', 'AttributePages', 'APGS:ROOT:PAGE'), ('TNWS', 'AttributePages', 'APGS:ROOT:PAGE');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('TNMO', 'uuid', 'varchar', 16, NULL, 0),
  ('TNMO', 'NodeLabel', 'varchar', 64, NULL, 0),
  ('TNWS', 'AgentVersion', 'varchar', 16, NULL, 0);
INSERT INTO permit(link_type, src, dst) VALUES ('PHYC', 'BUSC', 'TNWS');
INSERT INTO obj(cid, no, name, parent, link) VALUES ('TNWS', 1, 'ws-ops-01', 'BUSC-1', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('TNWS-1', 'uuid', 'WS-OPS-01-NODE-A'), ('TNWS-1', 'NodeLabel', 'Operations workstation'),
  ('TNWS-1', 'AgentVersion', '3.2.1'), ('TNWS-1', 'Desc', 'Workstation of the operations desk');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('TNMO', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4113'),
  -- a workstation lists what it has of a managed node, then its own
  ('TNWS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4112'),
  ('TNWS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4119');

-- ---------------------------------------------------------------- mainframe pages of their own
-- Complexes, disk volumes and datasets show their own general pages. The
-- complexes show below the enterprise, and the systems a complex holds of
-- the class OS below it.
INSERT INTO link(type, src, dst, flags) VALUES
  ('CMPX', 'BUSC-1', 'COMP-1', 3), ('CMPX', 'BUSC-1', 'COMP-2', 3), ('CMPX', 'BUSC-1', 'COMP-3', 3),
  ('CMPX', 'COMP-3', 'OS-1', 3), ('CMPX', 'COMP-3', 'OS-2', 3);
INSERT INTO type_value(cid, name, value)
  SELECT c.cid, 'AttributePages', 'APGS:ROOT:PAGE' FROM (SELECT 'COMP' AS cid UNION ALL SELECT 'DASD') c
   WHERE NOT EXISTS (SELECT 1 FROM objtype_attrs a JOIN attr_name n ON n.id = a.attr_id
                      WHERE a.cid = c.cid AND n.name = 'AttributePages');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('COMP', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4116'),
  ('COMP', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4130'),
  ('DASD', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4117'),
  ('DSN', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4118');

-- ---------------------------------------------------------------- the other mainframe kinds
-- A processor complex with its partitions, and in the production partition
-- the subsystems, a logical unit, a database connection and a tape volume
-- (and the DB2 subsystem of SYSA);
-- a business object of the enterprise. Each shows its own general page.
INSERT INTO attr_name(name, id) VALUES ('CPU_MODEL', 4110), ('SERNO', 4111);
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('MACH', 4110, 'Machine', 'MNO2', 0),
  ('LPAR', 4111, 'Logical Partition', 'MNO2', 0),
  ('LU', 4112, 'Logical Unit', 'MNO2', 0),
  ('DBCN', 4113, 'Database Connection', 'MNO2', 0),
  ('TAPE', 4114, 'Tape Volume', 'MNO2', 0),
  ('IMSR', 4115, 'IMS Region', 'MNO2', 0),
  ('IDMR', 4117, 'IDMS Region', 'MNO2', 0),
  ('BUSO', 4118, 'Business Object', 'MNO2', 0);
INSERT INTO type_value(cid, name, value)
  WITH k(cid, icon) AS (VALUES ('MACH', 432), ('LPAR', 433), ('LU', 701), ('DBCN', 702), ('TAPE', 703),
                               ('IMSR', 704), ('IDMR', 705), ('BUSO', 452)),
       n(name, base) AS (VALUES ('LargeIconName', 0), ('SmallIconName', 0), ('LargeDeletedIconName', 100),
                               ('SmallDeletedIconName', 100))
  SELECT cid, name, '#' || (icon + base) FROM k, n
  UNION ALL SELECT cid, 'AttributePages', 'APGS:ROOT:PAGE' FROM k;
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('MACH', 'CPU_MODEL', 'varchar', 16, NULL, 0), ('MACH', 'SERNO', 'varchar', 16, NULL, 0);
INSERT INTO permit(link_type, src, dst) VALUES
  ('PHYC', 'BUSC', 'MACH'), ('PHYC', 'MACH', 'LPAR'), ('PHYC', 'LPAR', 'LU'), ('PHYC', 'LPAR', 'DBCN'),
  ('PHYC', 'LPAR', 'TAPE'), ('PHYC', 'LPAR', 'IMSR'), ('PHYC', 'LPAR', 'DB2'), ('PHYC', 'LPAR', 'IDMR'),
  ('PHYC', 'BUSC', 'BUSO');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('MACH', 1, 'CEC1', 'BUSC-1', 'PHYC'),
  ('LPAR', 1, 'PRODLP1', 'MACH-1', 'PHYC'),
  ('LPAR', 2, 'TESTLP1', 'MACH-1', 'PHYC'),
  ('LU', 1, 'PAYT01', 'LPAR-1', 'PHYC'),
  ('DBCN', 1, 'DB2P-PAYROLL', 'LPAR-1', 'PHYC'),
  ('TAPE', 1, 'TAP001', 'LPAR-1', 'PHYC'),
  ('IMSR', 1, 'IMSP1', 'LPAR-1', 'PHYC'),
  ('IDMR', 1, 'IDMSP1', 'LPAR-1', 'PHYC'),
  ('BUSO', 1, 'Payroll Service', 'BUSC-1', 'PHYC');
-- the DB2 subsystem of SYSA and its disk volume show in the partition that runs it
INSERT INTO permit(link_type, src, dst) VALUES ('PHYC', 'LPAR', 'DASD');
INSERT INTO link(type, src, dst, flags) VALUES ('PHYC', 'LPAR-1', 'DB2-1', 3), ('PHYC', 'LPAR-1', 'DASD-1', 3);
INSERT INTO val(obj, attr, value) VALUES
  ('MACH-1', 'Desc', 'Production processor complex'), ('MACH-1', 'CPU_MODEL', '3931-A01'),
  ('MACH-1', 'SERNO', '02-7A4F8'),
  ('LPAR-1', 'Desc', 'Production partition'), ('LPAR-2', 'Desc', 'Test partition'),
  ('LU-1', 'Desc', 'Payroll terminal'), ('DBCN-1', 'Desc', 'Payroll connection to DB2P'),
  ('TAPE-1', 'Desc', 'Backup tape'), ('IMSR-1', 'Desc', 'IMS control region'),
  ('IDMR-1', 'Desc', 'IDMS central version'),
  ('BUSO-1', 'Desc', 'Salaries paid every month');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 4120, 'Machine', 'ROOT-0', 'GENC'),
  ('PAGE', 4121, 'Logical Partition', 'ROOT-0', 'GENC'),
  ('PAGE', 4122, 'Logical Unit', 'ROOT-0', 'GENC'),
  ('PAGE', 4123, 'Database Connection', 'ROOT-0', 'GENC'),
  ('PAGE', 4124, 'Tape Volume', 'ROOT-0', 'GENC'),
  ('PAGE', 4125, 'IMS Region', 'ROOT-0', 'GENC'),
  ('PAGE', 4126, 'DB2 Subsystem', 'ROOT-0', 'GENC'),
  ('PAGE', 4127, 'IDMS Region', 'ROOT-0', 'GENC'),
  ('PAGE', 4128, 'Business Object', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value)
  WITH p(no, fn) AS (VALUES (4120, 'CreatePgMachine'), (4121, 'CreatePgLogicalPartition'), (4122, 'CreatePgLU'),
                            (4123, 'CreatePgDBConnection'), (4124, 'CreatePgTape'), (4125, 'CreatePgIMS'),
                            (4126, 'CreatePgDB2'), (4127, 'CreatePgIDMS'), (4128, 'CreatePgBusinessObject'))
  SELECT 'PAGE-' || no, 'FnName', fn FROM p UNION ALL SELECT 'PAGE-' || no, 'DLLName', 'veltrix.exe' FROM p;
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('MACH', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4120'),
  ('LPAR', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4121'),
  ('LU', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4122'),
  ('DBCN', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4123'),
  ('TAPE', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4124'),
  ('IMSR', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4125'),
  ('DB2', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4126'),
  ('IDMR', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4127'),
  ('BUSO', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-4128');

-- ---------------------------------------------------------------- the Jobtrac settings
-- shown below the system whose schedule they fetch
INSERT INTO permit(link_type, src, dst) VALUES ('PHYC', 'MVSS', 'JBTC');
INSERT INTO link(type, src, dst, flags) VALUES ('PHYC', 'MVSS-1', 'JBTC-1', 2);

-- ---------------------------------------------------------------- every other managed class
-- A managed class that the files above gave no page list shows the
-- general page.
INSERT INTO type_value(cid, name, value)
  SELECT DISTINCT c.cid, 'AttributePages', 'APGS:ROOT:PAGE' FROM meta_isa_chain c
   WHERE c.base_cid = 'MNO2'
     AND NOT EXISTS (SELECT 1 FROM objtype_attrs a JOIN attr_name n ON n.id = a.attr_id
                      WHERE a.cid = c.cid AND n.name = 'AttributePages');
INSERT INTO type_link(cid, name, link_type, src, dst)
  SELECT DISTINCT c.cid, 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-1' FROM meta_isa_chain c
   WHERE c.base_cid = 'MNO2'
     AND NOT EXISTS (SELECT 1 FROM objtype_links l JOIN attr_name n ON n.id = l.attr_id
                      WHERE l.cid = c.cid AND n.name = 'AttributePages');
