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
