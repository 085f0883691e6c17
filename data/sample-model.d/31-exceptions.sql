-- Alert thresholds: the CICS regions come with matrices of exception and
-- child-event thresholds already set (the other managed classes start
-- without them and get them when an administrator first sets a value).
--
-- Object numbers 3100-3199 of PRMX, PRST and PRBA are this file's.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PRMX', 3100, 'Matrix', 'STCR-1', 'CICS'),
  ('PRST', 3100, 'PropagationSetting', 'PRMX-3100', 'ATRC'),
  ('PRBA', 3100, 'PropagationBucketArray', 'PRST-3100', 'ATRC'),
  ('PRBA', 3101, 'PropagationBucketArray', 'PRST-3100', 'ATRC'),
  ('PRMX', 3101, 'Matrix', 'STCR-1', 'CICS'),
  ('PRST', 3101, 'PropagationSetting', 'PRMX-3101', 'ATRC'),
  ('PRBA', 3102, 'PropagationBucketArray', 'PRST-3101', 'ATRC');
INSERT INTO val(obj, attr, value) VALUES
  ('PRMX-3100', 'Max', 'ATRC/PRMX-3100/PRST-3100/T'),
  ('PRST-3100', 'Red', 'ATRC/PRST-3100/PRBA-3100/T'),
  ('PRST-3100', 'Yellow', 'ATRC/PRST-3100/PRBA-3101/T'),
  -- red: High 5, Medium 10, Low 20; yellow: High 2, Medium 4, Low 8
  ('PRBA-3100', 'Critical', 1), ('PRBA-3100', 'High', 5), ('PRBA-3100', 'Medium', 10), ('PRBA-3100', 'Low', 20),
  ('PRBA-3100', 'Ignore', 4294967295),
  ('PRBA-3101', 'Critical', 1), ('PRBA-3101', 'High', 2), ('PRBA-3101', 'Medium', 4), ('PRBA-3101', 'Low', 8),
  ('PRBA-3101', 'Ignore', 4294967295),
  -- child events: a red row only (High 3)
  ('PRMX-3101', 'Max', 'ATRC/PRMX-3101/PRST-3101/T'),
  ('PRST-3101', 'Red', 'ATRC/PRST-3101/PRBA-3102/T'),
  ('PRBA-3102', 'High', 3), ('PRBA-3102', 'Ignore', 4294967295);
-- (in place of the empty matrices the managed classes start with)
INSERT INTO type_value(cid, name, value) VALUES
  ('CICS', 'ExceptionMatrix', 'CICS/STCR-1/PRMX-3100/T'),
  ('CICS', 'ChildEventMatrix', 'CICS/STCR-1/PRMX-3101/T');
