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
