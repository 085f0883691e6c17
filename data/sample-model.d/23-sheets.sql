-- The alert-propagation thresholds of a managed class hang from the class
-- itself: its matrices of exception and child-event thresholds (PRMX under
-- STCR-1), made by the console when the thresholds are first set. Each
-- managed class starts without them.
INSERT INTO static(cid, name, type, length, defval) VALUES
  ('MNO2', 'ExceptionMatrix', 'link', 0, NULL),
  ('MNO2', 'ChildEventMatrix', 'link', 0, NULL);
INSERT INTO type_value(cid, name, value)
  SELECT cid, 'ExceptionMatrix', '' FROM meta_isa_chain WHERE base_cid = 'MNO2'
  UNION ALL SELECT cid, 'ChildEventMatrix', '' FROM meta_isa_chain WHERE base_cid = 'MNO2';

-- What a LOB entry stood for once its object is gone from the system: the
-- class, number and name the object had and when it went. The payroll line
-- keeps an entry for a weekly batch cycle deleted in the night the clocks
-- went forward (a time that did not exist in local time is kept as it is).
INSERT INTO attr_name(name, id) VALUES ('DeletedName', 2301), ('DeletedTime', 2302);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('LOB', 'DeletedName', 'varchar', 64, NULL, 0),
  ('LOB', 'DeletedTime', 'datetime', 0, NULL, 0);
INSERT INTO obj(cid, no, name, parent, link) VALUES ('LOB', 16, 'PAYROLL WEEKLY', 'LOB-1', 'LOBC');
INSERT INTO val(obj, attr, value) VALUES
  ('LOB-16', 'LinkedCID', 'BTCY'), ('LOB-16', 'DeletedCID', 'BTCY'), ('LOB-16', 'DeletedID', 9),
  ('LOB-16', 'DeletedName', 'PAYROLL WEEKLY'), ('LOB-16', 'DeletedTime', systime('2026-03-29 02:30:00'));
