-- Demo methods of the console's method views on MVS systems, the native
-- types of the server's parameter types, and the enumeration the generic
-- object list names its priority texts by (its alert-state texts come from
-- the "AlertState" enumeration of the status views' file).

INSERT INTO meta_method_param_type(name, native_type) VALUES
  ('char', 47), ('tinyint', 48), ('bit', 50), ('smallint', 52), ('smalldatetime', 58), ('real', 59),
  ('money', 60), ('datetime', 61), ('float', 62), ('smallmoney', 122), ('varbinary', 37);

INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (2502, 'ObjectPriority', 'Object priorities by code', 'ulong', '', 0),
  (2503, 'DemoLevel', 'Levels of the demo method', 'ulong', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (2502, 'Critical', 1, 'Critical', 1, 'Critical', '', '', 0),
  (2502, 'High', 2, 'High', 2, 'High', '', '', 0),
  (2502, 'Medium', 3, 'Medium', 3, 'Medium', '', '', 0),
  (2502, 'Low', 4, 'Low', 4, 'Low', '', '', 0),
  (2503, 'Low', 1, 'Low', 1, 'Low', '', '', 0),
  (2503, 'Medium', 2, 'Medium', 2, 'Medium', '', '', 0),
  (2503, 'High', 3, 'High', 3, 'High', '', '', 0);

INSERT INTO method(id, name, descr) VALUES
  (2501, 'DemoParameterTypes', 'Echoes an input of each parameter type'),
  (2502, 'DemoTwoTables', 'Answers two result tables'),
  (2503, 'DemoObjectRows', 'Lists the objects below an MVS system'),
  (2504, 'DemoSlow', 'Answers after a number of seconds');

-- Inputs have flag 1, outputs flag 2. "Echo" and "Total" are outputs only,
-- answered as scalars.
INSERT INTO meta_method_param(method_id, param_no, name, param_type, descr, flags, default_value) VALUES
  (2501, 1, 'Count', 'int', 'Times the amount is counted', 1, '1'),
  (2501, 2, 'Size', 'smallint', 'A small number', 1, ''),
  (2501, 3, 'Name', 'varchar', 'A name, echoed back', 1, ''),
  (2501, 4, 'Code', 'char', 'A short code', 1, ''),
  (2501, 5, 'Start', 'datetime', 'When to start', 1, ''),
  (2501, 6, 'Amount', 'money', 'An amount of money', 1, ''),
  (2501, 7, 'Ratio', 'float', 'A ratio', 1, ''),
  (2501, 8, 'Level', 'int', 'How much', 1, ''),
  (2501, 9, 'Hint', 'varbinary', 'Raw bytes, in hexadecimal digits', 1, ''),
  (2501, 10, 'Echo', 'QELVARIANT', 'The name as received', 2, ''),
  (2501, 11, 'Total', 'QELVARIANT', 'Count times amount', 2, ''),
  (2501, 12, 'Received', 'QELDBTABLE', 'The inputs as received', 2, ''),
  (2502, 1, 'First', 'QELDBTABLE', 'The first table', 2, ''),
  (2502, 2, 'Second', 'QELDBTABLE', 'The second table', 2, ''),
  (2503, 1, 'Objects', 'QELDBTABLE', 'The objects below the system', 2, ''),
  (2504, 1, 'Seconds', 'int', 'Seconds to wait (at most 30)', 1, '2'),
  (2504, 2, 'Waited', 'QELDBTABLE', 'What was waited', 2, '');
INSERT INTO meta_method_param_range(method_id, param_no, enum_id, flags) VALUES (2501, 8, 2503, 0);
INSERT INTO bind(cid, method) VALUES
  ('MVSS', 'DemoParameterTypes'), ('MVSS', 'DemoTwoTables'), ('MVSS', 'DemoObjectRows'), ('MVSS', 'DemoSlow');
