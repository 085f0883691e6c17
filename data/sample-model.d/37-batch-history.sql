-- Batch histories and scheduled checks: the time periods' day counts, the
-- state history of cycles and jobs the history views list, and the checks
-- of the scheduled checks views.
--
-- Attribute ids, class numbers, enumeration ids and method ids 3700-3799
-- are this file's. Times are the server's naive times, as the model
-- carries them.

INSERT INTO attr_name(name, id) VALUES ('PeriodDays', 3700);

-- ---------------------------------------------------------------- time periods
-- A period covers its number of calendar days ending with today; its
-- bounds are computed whenever it is read. "All" has none.
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('TIMP', 'PeriodDays', 'int', 0, '0', 0);
INSERT INTO val(obj, attr, value) VALUES ('TIMP-1', 'PeriodDays', 1), ('TIMP-2', 'PeriodDays', 7);

-- ---------------------------------------------------------------- histories
-- Times travel as "YYYY-MM-DD hh:mm:ss", the server's naive time.
-- The rows' other names are known already.
INSERT INTO attr_name(name, id) VALUES ('eventID', 3706), ('obj_cid', 3709);
INSERT INTO method(id, name, descr) VALUES
  (3700, 'GetBatchCycleHist', 'The state history of a batch cycle'),
  (3701, 'GetBatchCycleJobHist', 'The state history of a batch job, or of the jobs of a cycle');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetBatchCycleHist', 1, 'batchCycleIDExpr', 'varchar', 'The cycle, =n', ''),
  ('GetBatchCycleHist', 2, 'desiredStateExpr', 'varchar', 'Desired state, =n', ''),
  ('GetBatchCycleHist', 3, 'currentStateExpr', 'varchar', 'Current state, =n', ''),
  ('GetBatchCycleHist', 4, 'minTime', 'varchar', 'From, YYYY-MM-DD hh:mm:ss', ''),
  ('GetBatchCycleHist', 5, 'maxTime', 'varchar', 'To, YYYY-MM-DD hh:mm:ss', ''),
  ('GetBatchCycleHist', 6, 'alertStateExpr', 'varchar', 'Alert state, =n', ''),
  ('GetBatchCycleJobHist', 1, 'keyJobIDExpr', 'varchar', 'A batch job, =n', ''),
  ('GetBatchCycleJobHist', 2, 'nonkeyJobIDExpr', 'varchar', 'A job of a cycle, =n', ''),
  ('GetBatchCycleJobHist', 3, 'desiredStateExpr', 'varchar', 'Desired state, =n', ''),
  ('GetBatchCycleJobHist', 4, 'currentStateExpr', 'varchar', 'Current state, =n', ''),
  ('GetBatchCycleJobHist', 5, 'minTime', 'varchar', 'From, YYYY-MM-DD hh:mm:ss', ''),
  ('GetBatchCycleJobHist', 6, 'maxTime', 'varchar', 'To, YYYY-MM-DD hh:mm:ss', ''),
  ('GetBatchCycleJobHist', 7, 'alertStateExpr', 'varchar', 'Alert state, =n', ''),
  ('GetBatchCycleJobHist', 8, 'jobTypeMask', 'ulong', '1 non-key, 2 key jobs', '');
INSERT INTO bind(cid, method) VALUES
  ('BTCY', 'GetBatchCycleHist'),
  ('BTCY', 'GetBatchCycleJobHist'), ('BATC', 'GetBatchCycleJobHist'), ('BCJ', 'GetBatchCycleJobHist');

-- The nightly payroll's run over a month end, the trading settlement's on
-- 29 February, and the test cycles' runs over the nights the clocks go
-- forward (02:00 to 03:00 does not exist in central Europe on 29 March
-- 2026, but the server's naive times keep whatever was recorded) and back.
INSERT INTO history(obj, srctime, current_state, desired_state, alert_state) VALUES
  ('BTCY-2', '2026-01-31 22:00:00', 41, 42, 1), ('BTCY-2', '2026-02-01 01:15:00', 42, 42, 1),
  ('BCJ-9', '2026-01-31 23:50:00', 53, 54, 1), ('BCJ-9', '2026-02-01 00:20:00', 54, 54, 1),
  ('BATC-2', '2026-01-31 23:45:00', 47, 48, 1), ('BATC-2', '2026-02-01 00:05:00', 49, 48, 3),
  ('BTCY-3', '2028-02-29 18:30:00', 41, 42, 1), ('BTCY-3', '2028-02-29 19:10:00', 43, 42, 3),
  ('BCJ-13', '2028-02-29 23:30:00', 53, 54, 1), ('BCJ-13', '2028-03-01 00:10:00', 54, 54, 1),
  ('BTCY-5', '2026-03-29 01:30:00', 41, 42, 1), ('BTCY-5', '2026-03-29 02:30:00', 41, 42, 2),
  ('BTCY-5', '2026-03-29 03:30:00', 42, 42, 1),
  ('BCJ-25', '2026-03-29 02:10:00', 53, 54, 1), ('BCJ-25', '2026-03-29 02:18:00', 54, 54, 1),
  ('BTCY-6', '2026-10-25 02:00:00', 41, 42, 1), ('BTCY-6', '2026-10-25 02:45:00', 42, 42, 1);
