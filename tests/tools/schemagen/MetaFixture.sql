-- A small meta database: every class kind, attribute kind and link kind
-- that the scripts treat apart. Column names as the meta tables have them.
CREATE TABLE attr_type(id INTEGER, name TEXT, descr TEXT, sql_type TEXT, length INTEGER, format TEXT,
  remarks TEXT, flags INTEGER);
INSERT INTO attr_type VALUES
  (1, 'int', 'integer', 'int', 0, '', '', 0),
  (2, 'string', 'text', 'varchar', 255, '', '', 0),
  (5, 'bytes', 'bytes', 'varbinary', 16, '', '', 0),
  (8, 'datetime', 'date and time', 'datetime', 0, '', '', 0),
  (11, 'name', 'object name', 'varchar', 64, '', '', 0);

CREATE TABLE link_type(link_type TEXT, descr TEXT, flags INTEGER, flag_containment INTEGER, flag_hidden INTEGER);
INSERT INTO link_type VALUES
  ('CONT', 'containment', 1, 1, 0),
  ('ATRC', 'attribute container', 1, 1, 0),
  ('LOBL', 'line of business member', 0, 0, 0),
  ('FILC', 'file', 0, 0, 0),
  ('ACPX', 'child event matrix', 0, 0, 0);

CREATE TABLE obj_class(cid TEXT, cno INTEGER, name TEXT, descr TEXT, remarks TEXT, has_attrs INTEGER,
  label TEXT, flags INTEGER, flag_no_tables INTEGER, flag_parent_columns INTEGER, flag_skip INTEGER);
INSERT INTO obj_class VALUES
  ('ROOT', 0, 'ROOT', 'root', '', 0, 'Root', 0, 0, 0, 0),
  ('LOB', 1, 'LOB', 'line of business', '', 1, 'LOB', 0, 0, 0, 0),
  ('PRBA', 2, 'PRBA', 'probe', '', 1, 'Probe', 32768, 0, 0, 0),
  ('EXCH', 3, 'Exch', 'exception', '', 0, 'Exception', 0, 0, 0, 0),
  ('HOST', 4, 'Host', 'host', '', 1, 'Host', 16384, 0, 0, 0),
  ('PRST', 5, 'PRST', 'probe set', '', 1, 'Probe set', 4, 0, 1, 0),
  ('PRMX', 6, 'PRMX', 'matrix', '', 0, 'Matrix', 2048, 0, 0, 0),
  ('STCR', 7, 'STCR', 'state carrier', '', 0, 'State', 1, 1, 0, 0),
  ('HIDE', 8, 'HIDE', 'hidden', '', 1, 'Hidden', 256, 0, 0, 1),
  ('MNO2', 9, 'MNO2', 'managed object', '', 0, 'Managed', 0, 0, 0, 0),
  ('ACPX', 10, 'ACPX', 'child event link', '', 0, 'Child events', 1, 1, 0, 0);

CREATE TABLE obj_link(link_type TEXT, src_cid TEXT, dst_cid TEXT, ordinality INTEGER, priority INTEGER,
  iflags INTEGER, flags INTEGER);
INSERT INTO obj_link VALUES
  ('CONT', 'ROOT', 'LOB', 0, 0, 0, 0),
  ('CONT', 'LOB', 'LOB', 2, 0, 0, 0),
  ('ATRC', 'PRST', 'PRBA', 0, 0, 0, 0),
  ('LOBL', 'LOB', 'HOST', 1, 0, 0, 0),
  ('FILC', 'HOST', 'PRST', 0, 0, 0, 0),
  ('CONT', 'PRBA', 'PRMX', 3, 0, 1, 1),
  ('LOBL', 'PRBA', 'EXCH', 5, 0, 1, 0),
  ('CONT', 'HIDE', 'LOB', 0, 0, 0, 0),
  ('ACPX', 'STCR', 'PRMX', 0, 0, 0, 0);

CREATE VIEW derived_obj_link AS SELECT link_type, src_cid, dst_cid, ordinality, priority, iflags FROM obj_link;

CREATE TABLE obj_attr(cid TEXT, id INTEGER, name TEXT, type INTEGER, length INTEGER, descr TEXT, label TEXT,
  expression TEXT, defval TEXT, flags INTEGER, flag_not_null INTEGER, flag_computed INTEGER, flag_bytes INTEGER);
INSERT INTO obj_attr VALUES
  ('LOB', 1, 'Desc', 2, 0, '', '', '', '', 0, 0, 0, 0),
  ('LOB', 2, 'Owner', 2, 32, '', '', '', '''nobody''', 0, 0, 0, 0),
  ('LOB', 3, 'Notes', 2, -1, '', '', '', '', 0, 0, 0, 0),
  ('LOB', 4, 'Picture', 5, -1, '', '', '', '', 1024, 0, 0, 1),
  ('PRBA', 10, 'Path', 2, 128, '', '', '', '', 0, 0, 0, 0),
  ('PRBA', 11, 'ChildEventMatrixID', 1, 0, '', '', '', '', 0, 0, 0, 0),
  ('PRBA', 12, 'ExceptionMatrix', 2, 64, '', '', '', '', 0, 0, 0, 0),
  ('PRBA', 13, 'Priority', 1, 0, '', '', 'Priority between 0 and 9', '0', 0, 0, 0, 0),
  ('PRBA', 14, 'State', 1, 0, '', '', 'State >= 0', '', 0, 0, 0, 0),
  ('PRBA', 15, 'Internal', 1, 0, '', '', '', '', 8, 0, 0, 0),
  ('PRBA', 16, 'OwnerCID', 2, 4, '', '', '', '', 0, 0, 0, 0),
  ('PRBA', 17, 'OwnerID', 1, 0, '', '', '', '', 0, 0, 0, 0),
  ('PRBA', 18, 'AVeryLongAttributeNameForConstraints', 2, 8, '', '', 'len(x) > 0', 'x', 0, 0, 0, 0),
  ('PRBA', 19, 'Unviewed', 1, 0, '', '', '', '', 4, 0, 0, 0),
  ('PRBA', 20, 'Unstored', 1, 0, '', '', '', '', 256, 0, 0, 0),
  ('EXCH', 30, 'Code', 1, 0, '', '', '', '', 0, 0, 0, 0),
  ('HOST', 40, 'Desc', 2, 0, '', '', '', '', 0, 0, 0, 0),
  ('HOST', 41, 'Label', 11, 0, '', '', '', '"HOST~/main"', 0, 0, 0, 0),
  ('HOST', 42, 'Total', 1, 0, '', '', '(select count(*) from X where cid=''%cid%'' and ref=''~'')', '', 512, 0, 1, 0),
  ('HOST', 43, 'Blob', 2, -1, '', '', '', '', 0, 0, 0, 0),
  ('HOST', 44, 'Secret', 2, 16, '', '', '', '', 2, 0, 0, 0),
  ('HOST', 45, 'RegisteredFiles', 1, 0, '', '', '', '', 0, 0, 0, 0),
  ('HOST', 46, 'UnregisteredFiles', 1, 0, '', '', '', '', 0, 0, 0, 0),
  ('HOST', 47, 'UnavailableFiles', 1, 0, '', '', '', '', 0, 0, 0, 0),
  ('PRST', 50, 'Started', 8, 0, '', '', '', 'getdate()', 0, 0, 0, 0),
  ('PRST', 51, 'Title', 2, 0, '', '', '', '', 2048, 1, 0, 0),
  ('HIDE', 60, 'Gone', 1, 0, '', '', '', '', 0, 0, 0, 0);

CREATE TABLE obj_static(cid TEXT, id INTEGER, name TEXT, type INTEGER, length INTEGER, descr TEXT, label TEXT,
  expression TEXT, defval TEXT, flags INTEGER);
INSERT INTO obj_static VALUES
  ('STCR', 70, 'Version', 2, 16, '', '', '', '''1.0''', 0),
  ('STCR', 71, 'Count', 1, 0, '', '', 'Count >= 0', '0', 0),
  ('LOB', 72, 'Kind', 2, 8, '', '', '', '''%cid%x~''', 0);

CREATE TABLE method(id INTEGER, name TEXT, descr TEXT, label TEXT, flags INTEGER);
INSERT INTO method VALUES (100, 'init', 'Initialise the probe', '', 0), (101, 'cleanup', 'Clean up', '', 0);
CREATE TABLE method_param(method_id INTEGER, position INTEGER, name TEXT, descr TEXT, param_type TEXT,
  flags INTEGER, defval TEXT);
CREATE TABLE method_param_type(name TEXT, type INTEGER);
CREATE TABLE obj_method(cid TEXT, method_id INTEGER, descr TEXT, flags INTEGER);
INSERT INTO obj_method VALUES ('PRBA', 100, '', 2), ('PRBA', 101, '', 4), ('PRBA', 999, '', 6);
CREATE TABLE enumeration(id INTEGER, name TEXT, descr TEXT, label TEXT, remarks TEXT, flags INTEGER);
CREATE TABLE enum_value(enum_id INTEGER, name TEXT, value INTEGER, descr TEXT, seq INTEGER, label TEXT,
  abbrev TEXT, remarks TEXT, flags INTEGER);
CREATE TABLE method_param_range(method_id INTEGER, position INTEGER, enum_id INTEGER, flags INTEGER);
CREATE TABLE obj_attr_range(cid TEXT, attr_id INTEGER, enum_id INTEGER, flags INTEGER);
CREATE TABLE obj_static_range(cid TEXT, attr_id INTEGER, enum_id INTEGER, flags INTEGER);
CREATE TABLE isa(cid TEXT, isa_cid TEXT, flags INTEGER);
INSERT INTO isa VALUES ('PRST', 'MNO2', 0), ('PRBA', 'MNO2', 0);
CREATE TABLE isa_chain(cid TEXT, level INTEGER, isa_cid TEXT, root_cid TEXT);
INSERT INTO isa_chain VALUES ('PRST', 1, 'MNO2', 'MNO2'), ('PRBA', 1, 'MNO2', 'MNO2');
