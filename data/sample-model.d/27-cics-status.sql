-- CICS region status: the summary of the files of each region below a
-- CICSPlex or a system, and the texts the region status list shows.
--
-- Attribute ids 2700-2799 and method ids 2700-2799 are this file's.

-- The file counts are the region's attributes (UnavailableFiles,
-- RegisteredFiles, UnregisteredFiles); the summary computes them afresh.
INSERT INTO attr_name(name, id) VALUES
  -- the region list's own display fields: state names as texts, the full name
  ('alertState', 2703), ('currentState', 2704), ('desiredState', 2705), ('region', 2706);

INSERT INTO static(cid, name, type, length, defval) VALUES
  ('CICS', 'alertState', 'varchar', 16, NULL),
  ('CICS', 'currentState', 'varchar', 32, NULL),
  ('CICS', 'desiredState', 'varchar', 32, NULL),
  ('CICS', 'region', 'varchar', 255, NULL);

INSERT INTO method(id, name, descr) VALUES
  (2701, 'CICSStatusSummary', 'The CICS regions below an object with the counts of their files');
INSERT INTO bind(cid, method) VALUES ('CIPX', 'CICSStatusSummary'), ('MVSS', 'CICSStatusSummary');
-- An aggregation folder lists the regions it holds ("FLDR"); its class
-- comes with the pages' file, after this one, so the binding is the meta
-- row itself.
INSERT INTO meta_obj_method(cid, method_id, descr, flags) VALUES ('CICF', 2701, '', 0);

-- The transaction summary: regions by state, with their transactions counted.
INSERT INTO attr_name(name, id) VALUES
  ('NumEnabled', 2710), ('NumDisabled', 2711), ('NumAbended', 2712), ('NumUnknown', 2713), ('NumTrans', 2714);
INSERT INTO static(cid, name, type, length, defval) VALUES
  ('CICS', 'NumEnabled', 'int', 0, NULL), ('CICS', 'NumDisabled', 'int', 0, NULL),
  ('CICS', 'NumAbended', 'int', 0, NULL), ('CICS', 'NumUnknown', 'int', 0, NULL),
  ('CICS', 'NumTrans', 'int', 0, NULL);
INSERT INTO method(id, name, descr) VALUES
  (2702, 'CICSTranSummary', 'The CICS regions below an object with the counts of their transactions');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('CICSTranSummary', 1, 'desiredStateExpr', 'varchar', 'Desired state, =n', ''),
  ('CICSTranSummary', 2, 'currentStateExpr', 'varchar', 'Current state, =n', ''),
  ('CICSTranSummary', 3, 'alertStateExpr', 'varchar', 'Alert state, =n', '');
INSERT INTO bind(cid, method) VALUES ('CIPX', 'CICSTranSummary'), ('MVSS', 'CICSTranSummary');

INSERT INTO val(obj, attr, value) VALUES
  -- a yellow region beside the red one
  ('CICS-2', 'AlertState', 'GENC/STCR-1/ALRS-2/T/Desc');

-- The transactions of a region, searched by name, program, class, states,
-- registration, alert state and priority. The states travel as values of
-- the two enumerations below (the names of the transactions' state objects).
INSERT INTO method(id, name, descr) VALUES
  (2703, 'GetTransactions', 'The CICS transactions of a region');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetTransactions', 1, 'namePattern', 'varchar', 'Transaction name, LIKE ''pattern''', ''),
  ('GetTransactions', 2, 'ProgramClause', 'varchar', 'Program name, LIKE ''pattern''', ''),
  ('GetTransactions', 3, 'TClassClause', 'varchar', 'Transaction class, LIKE ''pattern''', ''),
  ('GetTransactions', 4, 'desiredStateList', 'varchar', 'Desired states, n,m,...', ''),
  ('GetTransactions', 5, 'currentStateList', 'varchar', 'Current states, n,m,...', ''),
  ('GetTransactions', 6, 'RegStatusList', 'varchar', 'Registration, 0 and/or 1', ''),
  ('GetTransactions', 7, 'alertStateList', 'varchar', 'Alert states, n,m,...', ''),
  ('GetTransactions', 8, 'TPriorityClause', 'varchar', 'Priority range', '');
INSERT INTO bind(cid, method) VALUES ('CICS', 'GetTransactions');
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (2701, 'TRANCurrentStates', 'Current states of CICS transactions', 'int', '', 0),
  (2702, 'TRANDesiredStates', 'Desired states of CICS transactions', 'int', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (2701, 'Enabled', 1, 'Transaction is enabled', 0, 'Enabled', '', '', 0),
  (2701, 'Disabled', 2, 'Transaction is disabled', 1, 'Disabled', '', '', 0),
  (2702, 'Enabled', 1, 'Transaction should be enabled', 0, 'Enabled', '', '', 0),
  (2702, 'Disabled', 2, 'Transaction should be disabled', 1, 'Disabled', '', '', 0);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('TRAN', 'LastUpdateTime', 'datetime', 0, NULL, 0);
INSERT INTO static(cid, name, type, length, defval) VALUES ('TRAN', 'Location', 'varchar', 255, NULL);
INSERT INTO val(obj, attr, value)
  SELECT 'TRAN-' || obj_no, 'DesiredState', 'TRAN/STCR-1/STTP-14/T/State' FROM objects WHERE cid = 'TRAN'
  UNION ALL SELECT 'TRAN-' || obj_no, 'LastUpdateTime',
                   systime('2026-04-' || printf('%02d', 1 + obj_no % 28) || ' ' || printf('%02d', obj_no % 24)
                           || ':05:00')
    FROM objects WHERE cid = 'TRAN' AND obj_no BETWEEN 21 AND 30;

-- CICSPlex aggregation rules: below a CICSPlex, each with a priority, the
-- folder its regions go to, patterns of region names, descriptions and
-- system names, and a mask of MAS types (the values of "CPSMMASTypes", single
-- bits, OR-ed). Creating and changing them needs "scheduled_tasks_modify".
INSERT INTO attr_name(name, id) VALUES
  ('DescPattern', 2818), ('TypeMask', 2819),
  ('Enabled', 2720), ('Exclusive', 2721), ('FolderName', 2722), ('RegionNamePattern', 2723),
  ('SystemNamePattern', 2724);
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('CIAR', 2701, 'CICSPlex Aggregation Rule', 'ROOT', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('CIAR', 'LargeIconName', '#712'), ('CIAR', 'SmallIconName', '#712'),
  ('CIAR', 'LargeDeletedIconName', '#812'), ('CIAR', 'SmallDeletedIconName', '#812');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('CIAR', 'Desc', 'varchar', 255, NULL, 0),
  ('CIAR', 'Priority', 'int', 0, '0', 0),
  ('CIAR', 'Enabled', 'int', 0, '1', 0),
  ('CIAR', 'Exclusive', 'int', 0, '0', 0),
  ('CIAR', 'FolderName', 'varchar', 64, NULL, 0),
  ('CIAR', 'RegionNamePattern', 'varchar', 64, NULL, 0),
  ('CIAR', 'DescPattern', 'varchar', 64, NULL, 0),
  ('CIAR', 'SystemNamePattern', 'varchar', 64, NULL, 0),
  ('CIAR', 'TypeMask', 'int', 0, NULL, 0);
INSERT INTO meta_obj_attr_range(cid, attr_id, enum_id, flags) VALUES ('CIAR', 2819, 2801, 0);
INSERT INTO link_type(code, descr, flags) VALUES ('AGRL', 'Aggregation rules of a CICSPlex', 1);
INSERT INTO permit(link_type, src, dst) VALUES ('AGRL', 'CIPX', 'CIAR');
INSERT INTO obj(cid, no, name, parent, link) VALUES ('CIAR', 1, 'PAYRULE', 'CIPX-1', 'AGRL');
INSERT INTO val(obj, attr, value) VALUES
  ('CIAR-1', 'Desc', 'Payment regions into PAYMENTS'), ('CIAR-1', 'Priority', 10), ('CIAR-1', 'Enabled', 1),
  ('CIAR-1', 'Exclusive', 0), ('CIAR-1', 'FolderName', 'PAYMENTS'), ('CIAR-1', 'RegionNamePattern', 'CICSP*'),
  ('CIAR-1', 'DescPattern', '*'), ('CIAR-1', 'SystemNamePattern', 'SYS*'), ('CIAR-1', 'TypeMask', 5);

-- Automation resource-type mappings below an MVS system: a resource whose
-- SMFID, resource type and name match the patterns becomes an object of the
-- target class (below the parent, when one is named); the mapping of the
-- highest priority that is enabled wins. Made and changed with
-- "object_create" and "object_modify".
INSERT INTO attr_name(name, id) VALUES
  ('SMFID_PAT', 2730), ('RESOURCE_TYPE_PAT', 2731), ('OBJECT_NAME_PAT', 2732), ('enabled', 3400),
  ('target_cid', 2734);
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('ARTM', 2702, 'Automation Resource Type Mapping', 'ROOT', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('ARTM', 'LargeIconName', '#711'), ('ARTM', 'SmallIconName', '#711'),
  ('ARTM', 'LargeDeletedIconName', '#811'), ('ARTM', 'SmallDeletedIconName', '#811');
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('ARTM', 'SMFID_PAT', 'varchar', 8, NULL, 0),
  ('ARTM', 'RESOURCE_TYPE_PAT', 'varchar', 32, NULL, 0),
  ('ARTM', 'OBJECT_NAME_PAT', 'varchar', 64, NULL, 0),
  ('ARTM', 'priority', 'int', 0, '0', 0),
  ('ARTM', 'enabled', 'int', 0, '1', 0),
  ('ARTM', 'target_cid', 'varchar', 4, NULL, 0),
  ('ARTM', 'parent_cid', 'varchar', 4, NULL, 0),
  ('ARTM', 'parent_id', 'int', 0, NULL, 0);
INSERT INTO link_type(code, descr, flags) VALUES ('ARTL', 'Automation resource-type mappings of a system', 1);
INSERT INTO permit(link_type, src, dst) VALUES ('ARTL', 'MVSS', 'ARTM');
INSERT INTO method(id, name, descr) VALUES
  (2704, 'GetAutoResTypeMap', 'The automation resource-type mappings of a system');
INSERT INTO bind(cid, method) VALUES ('MVSS', 'GetAutoResTypeMap');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('ARTM', 1, '', 'MVSS-1', 'ARTL'), ('ARTM', 2, '', 'MVSS-1', 'ARTL'), ('ARTM', 3, '', 'MVSS-1', 'ARTL');
INSERT INTO val(obj, attr, value) VALUES
  ('ARTM-1', 'SMFID_PAT', 'SYSA'), ('ARTM-1', 'RESOURCE_TYPE_PAT', 'CICS*'), ('ARTM-1', 'OBJECT_NAME_PAT', 'CICSP*'),
  ('ARTM-1', 'priority', 10), ('ARTM-1', 'enabled', 1), ('ARTM-1', 'target_cid', 'CICS'),
  ('ARTM-1', 'parent_cid', 'CIPX'), ('ARTM-1', 'parent_id', 1),
  ('ARTM-2', 'SMFID_PAT', 'SYS*'), ('ARTM-2', 'RESOURCE_TYPE_PAT', 'BATCH'), ('ARTM-2', 'OBJECT_NAME_PAT', '*'),
  ('ARTM-2', 'priority', 5), ('ARTM-2', 'enabled', 0), ('ARTM-2', 'target_cid', 'BATC'),
  ('ARTM-3', 'SMFID_PAT', 'SYSA'), ('ARTM-3', 'RESOURCE_TYPE_PAT', 'DB2'), ('ARTM-3', 'OBJECT_NAME_PAT', 'DB2*'),
  ('ARTM-3', 'priority', 1), ('ARTM-3', 'enabled', 1), ('ARTM-3', 'target_cid', 'XXXX'),
  ('ARTM-3', 'parent_cid', 'NONE'), ('ARTM-3', 'parent_id', 7);
