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
INSERT INTO attr_name(name, id) VALUES ('eventID', 3706), ('obj_cid', 3709),
  ('currentStateID', 3740), ('desiredStateID', 3741), ('eventCID', 3742);
-- The consoles learn the names from the event class.
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('EVNT', 'currentStateID', 'int', 0, '0', 0), ('EVNT', 'desiredStateID', 'int', 0, '0', 0),
  ('EVNT', 'eventCID', 'varchar', 4, NULL, 0);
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
  ('BTCY-2', '2026-01-31 22:00:00', 65, 42, 1), ('BTCY-2', '2026-02-01 01:15:00', 42, 42, 1),
  ('BCJ-9', '2026-01-31 23:50:00', 53, 54, 1), ('BCJ-9', '2026-02-01 00:20:00', 54, 54, 1),
  ('BATC-2', '2026-01-31 23:45:00', 66, 48, 1), ('BATC-2', '2026-02-01 00:05:00', 50, 48, 3),
  ('BTCY-3', '2028-02-29 18:30:00', 65, 42, 1), ('BTCY-3', '2028-02-29 19:10:00', 44, 42, 3),
  ('BCJ-13', '2028-02-29 23:30:00', 53, 54, 1), ('BCJ-13', '2028-03-01 00:10:00', 54, 54, 1),
  ('BTCY-5', '2026-03-29 01:30:00', 65, 42, 1), ('BTCY-5', '2026-03-29 02:30:00', 65, 42, 2),
  ('BTCY-5', '2026-03-29 03:30:00', 42, 42, 1),
  ('BCJ-25', '2026-03-29 02:10:00', 53, 54, 1), ('BCJ-25', '2026-03-29 02:18:00', 54, 54, 1),
  ('BTCY-6', '2026-10-25 02:00:00', 65, 42, 1), ('BTCY-6', '2026-10-25 02:45:00', 42, 42, 1);

-- Beside those fixed days, today's runs, at times relative to when the
-- sample is made (the demo makes it afresh at each start), so that "Today"
-- lists something: each cycle started an hour and a half ago and ended half
-- an hour ago, its jobs ran between, the key jobs ended an hour ago (never
-- before today began, nor after now).
INSERT INTO history(obj, srctime, current_state, desired_state, alert_state)
  WITH today(midnight) AS (SELECT date('now', 'localtime') || ' 00:00:00'),
       at(start, job, ended) AS (
         SELECT max(midnight, datetime('now', 'localtime', '-90 minutes')),
                max(midnight, datetime('now', 'localtime', '-60 minutes')),
                max(midnight, datetime('now', 'localtime', '-30 minutes')) FROM today)
  SELECT 'BTCY-' || o.obj_no, start, 65, 42, 1 FROM objects o, at WHERE o.cid = 'BTCY'
  UNION ALL SELECT 'BTCY-' || o.obj_no, ended, 42, 42, 1 FROM objects o, at WHERE o.cid = 'BTCY'
  UNION ALL SELECT 'BCJ-' || o.obj_no, start, 53, 54, 1 FROM objects o, at WHERE o.cid = 'BCJ'
  UNION ALL SELECT 'BCJ-' || o.obj_no, job, 54, 54, 1 FROM objects o, at WHERE o.cid = 'BCJ'
  UNION ALL SELECT 'BATC-' || o.obj_no, job, 48, 48, 1 FROM objects o, at WHERE o.cid = 'BATC';

-- ---------------------------------------------------------------- scheduled checks
-- Threshold checks ("SCTH") and rule checks ("SCCK") are kept with the
-- state types; each names the object it checks by "TargetCID" and
-- "TargetID" and lists with the objects above that target. A check's next
-- run is computed at each call: "IntTimeExpr" minutes from the call, or
-- the next time the day reaches "TimeExpr". Three checks fall due around
-- now, whenever the views look.
INSERT INTO attr_name(name, id) VALUES
  ('ThresholdType', 3710), ('Comparison', 3711), ('NextEvalTime', 3712), ('FailAlertState', 3713),
  ('FailPriority', 3714), ('PassAlertState', 3715), ('PassPriority', 3716), ('LastEvalStatus', 3717),
  ('LastEvalTime', 3718), ('TargetCID', 3719), ('TargetID', 3720), ('Description', 3721),
  ('Elapsed', 3723), ('NextRunTime', 3724), ('LastRunTime', 3725), ('LastRunStatus', 3726),
  ('PassAction', 3727), ('FailAction', 3728), ('OriginalRunTime', 3729), ('Modified', 3730),
  ('Note', 3731), ('ThresholdID', 3732), ('Category', 3733), ('TimeExpr', 3734), ('IntTimeExpr', 3735);
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('SCTH', 3700, 'Scheduled Threshold Check', 'ROOT', 0),
  ('SCCK', 3701, 'Scheduled Rule Check', 'ROOT', 0);
INSERT INTO attribute(cid, name, type, length, defval, flags)
  WITH cls(cid) AS (VALUES ('SCTH'), ('SCCK')),
       a(name, type, length) AS (VALUES
         ('ThresholdType', 'int', 0), ('FailAlertState', 'int', 0), ('FailPriority', 'int', 0),
         ('PassAlertState', 'int', 0), ('PassPriority', 'int', 0), ('TargetCID', 'varchar', 4),
         ('TargetID', 'ulong', 0), ('TimeExpr', 'varchar', 16), ('IntTimeExpr', 'varchar', 16))
  SELECT cid, name, type, length, NULL, 0 FROM cls, a;
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('SCTH', 'Comparison', 'int', 0, NULL, 0), ('SCTH', 'LastEvalStatus', 'int', 0, NULL, 0),
  ('SCTH', 'LastEvalTime', 'datetime', 0, NULL, 0), ('SCTH', 'Description', 'varchar', 128, NULL, 0),
  ('SCCK', 'Enabled', 'byte', 0, '1', 0), ('SCCK', 'Elapsed', 'byte', 0, '0', 0),
  ('SCCK', 'Modified', 'byte', 0, '0', 0), ('SCCK', 'LastRunTime', 'datetime', 0, NULL, 0),
  ('SCCK', 'LastRunStatus', 'int', 0, NULL, 0), ('SCCK', 'PassAction', 'int', 0, NULL, 0),
  ('SCCK', 'FailAction', 'int', 0, NULL, 0), ('SCCK', 'OriginalRunTime', 'datetime', 0, NULL, 0),
  ('SCCK', 'Note', 'varchar', 128, NULL, 0), ('SCCK', 'ThresholdID', 'ulong', 0, NULL, 0),
  ('SCCK', 'Category', 'int', 0, NULL, 0), ('SCCK', 'Flags', 'ulong', 0, '0', 0);
INSERT INTO static(cid, name, type, length, defval) VALUES
  ('SCTH', 'NextEvalTime', 'datetime', 0, NULL), ('SCCK', 'NextRunTime', 'datetime', 0, NULL);
INSERT INTO permit(link_type, src, dst) VALUES ('GENC', 'STCR', 'SCTH'), ('GENC', 'STCR', 'SCCK');

INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (3700, 'XXXXTypes', 'What a scheduled check looks at', 'int', '', 0),
  (3701, 'XXXXComparisons', 'Whether it has or has not happened', 'int', '', 0),
  (3702, 'XXXXAlertStates', 'Alert states of a scheduled check', 'int', '', 0),
  (3703, 'XXXXPriorities', 'Priorities of a scheduled check', 'int', '', 0),
  (3704, 'XXXXRunStatus', 'How a scheduled check last ran', 'int', '', 0),
  (3705, 'XXXXTargetTypes', 'The kinds of object a scheduled check looks at', 'int', '', 0),
  (3706, 'SCTHActions', 'What a rule check does', 'int', '', 0),
  (3707, 'SCTHAlertStates', 'Alert states of a rule check', 'int', '', 0),
  (3708, 'SCTHPriorities', 'Priorities of a rule check', 'int', '', 0),
  (3709, 'SCTHTypes', 'What a rule check looks at', 'int', '', 0),
  (3710, 'SCCKRunStatus', 'How a rule check last ran', 'int', '', 0),
  (3711, 'YesNo', 'Yes or no', 'int', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (3700, 'Start', 1, 'Start', 1, 'Start', '', '', 0), (3700, 'Completion', 2, 'Completion', 2, 'Completion', '', '', 0),
  (3701, 'Has', 1, 'Has', 1, 'Has', '', '', 0), (3701, 'HasNot', 2, 'Has Not', 2, 'Has Not', '', '', 0),
  (3702, 'Green', 1, 'Green', 1, 'Green', '', '00FF00', 0), (3702, 'Yellow', 2, 'Yellow', 2, 'Yellow', '', 'FFFF00', 0),
  (3702, 'Red', 3, 'Red', 3, 'Red', '', 'FF0000', 0),
  (3703, 'Low', 1, 'Low', 1, 'Low', '', '', 0), (3703, 'Medium', 2, 'Medium', 2, 'Medium', '', '', 0),
  (3703, 'High', 3, 'High', 3, 'High', '', '', 0),
  (3704, 'Passed', 1, 'Passed', 1, 'Passed', '', '', 0), (3704, 'Failed', 2, 'Failed', 2, 'Failed', '', '', 0),
  (3704, 'NotRun', 3, 'Not Run', 3, 'Not Run', '', '', 0),
  (3705, 'BTCY', 1, 'Batch Cycle', 1, 'Batch Cycle', '', '', 0), (3705, 'BATC', 2, 'Batch Job', 2, 'Batch Job', '', '', 0),
  (3705, 'BCJ', 3, 'Cycle Job', 3, 'Cycle Job', '', '', 0),
  (3706, 'Nothing', 0, 'None', 0, 'None', '', '', 0), (3706, 'Raise', 1, 'Raise', 1, 'Raise', '', '', 0),
  (3706, 'Clear', 2, 'Clear', 2, 'Clear', '', '', 0),
  (3707, 'Green', 1, 'Green', 1, 'Green', '', '00FF00', 0), (3707, 'Yellow', 2, 'Yellow', 2, 'Yellow', '', 'FFFF00', 0),
  (3707, 'Red', 3, 'Red', 3, 'Red', '', 'FF0000', 0),
  (3708, 'Low', 1, 'Low', 1, 'Low', '', '', 0), (3708, 'Medium', 2, 'Medium', 2, 'Medium', '', '', 0),
  (3708, 'High', 3, 'High', 3, 'High', '', '', 0),
  (3709, 'Start', 1, 'Start', 1, 'Start', '', '', 0), (3709, 'Completion', 2, 'Completion', 2, 'Completion', '', '', 0),
  (3710, 'Passed', 1, 'Passed', 1, 'Passed', '', '', 0), (3710, 'Failed', 2, 'Failed', 2, 'Failed', '', '', 0),
  (3711, 'No', 0, 'No', 0, 'No', '', '', 0), (3711, 'Yes', 1, 'Yes', 1, 'Yes', '', '', 0);

INSERT INTO method(id, name, descr) VALUES
  (3710, 'GetScheduledChecksX', 'The scheduled threshold checks of an object'),
  (3711, 'GetScheduledChecks', 'The scheduled rule checks of an object');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetScheduledChecksX', 1, 'namePattern', 'varchar', 'Name, a LIKE pattern', ''),
  ('GetScheduledChecksX', 2, 'thresholdTypeExpr', 'varchar', '=n', ''),
  ('GetScheduledChecksX', 3, 'failAlertStateExpr', 'varchar', '=n', ''),
  ('GetScheduledChecksX', 4, 'failPriorityExpr', 'varchar', '=n', ''),
  ('GetScheduledChecksX', 5, 'lastRunStatusExpr', 'varchar', '=n', ''),
  ('GetScheduledChecksX', 6, 'objTypeExpr', 'varchar', '=n', ''),
  ('GetScheduledChecksX', 7, 'minTime', 'varchar', 'From, YYYY-MM-DD hh:mm:ss', ''),
  ('GetScheduledChecksX', 8, 'maxTime', 'varchar', 'To, YYYY-MM-DD hh:mm:ss', ''),
  ('GetScheduledChecks', 1, 'ThresholdTypeExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 2, 'PassActionExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 3, 'PassAlertStateExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 4, 'PassPriorityExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 5, 'FailActionExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 6, 'FailAlertStateExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 7, 'FailPriorityExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 8, 'EnabledExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 9, 'ModifiedExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 10, 'LastRunStatusExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 11, 'ElapsedExpr', 'varchar', '=n', ''),
  ('GetScheduledChecks', 12, 'NotePattern', 'varchar', 'Note, a LIKE pattern', '');
-- The View menu offers both views on every object that holds child events
-- (every managed object): each runs its method there, on the checks of the
-- objects at or below it.
INSERT INTO bind(cid, method) VALUES ('MNO2', 'GetScheduledChecksX'), ('MNO2', 'GetScheduledChecks');

INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('SCTH', 1, 'PAYROLL NIGHTLY START', 'STCR-1', 'GENC'),
  ('SCTH', 2, 'PAYROLL DAILY END', 'STCR-1', 'GENC'),
  ('SCTH', 3, 'ABILLING END', 'STCR-1', 'GENC'),
  ('SCTH', 4, 'TRADING SETTLEMENT END', 'STCR-1', 'GENC'),
  ('SCTH', 5, 'AEXTRACT START', 'STCR-1', 'GENC'),
  ('SCCK', 1, 'Rule 1', 'STCR-1', 'GENC'),
  ('SCCK', 2, 'Rule 2', 'STCR-1', 'GENC'),
  ('SCCK', 3, 'Rule 3', 'STCR-1', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('SCTH-1', 'TargetCID', 'BTCY'), ('SCTH-1', 'TargetID', 2), ('SCTH-1', 'ThresholdType', 1), ('SCTH-1', 'Comparison', 1),
  ('SCTH-1', 'IntTimeExpr', '-4'), ('SCTH-1', 'FailAlertState', 3), ('SCTH-1', 'FailPriority', 3),
  ('SCTH-1', 'PassAlertState', 3), ('SCTH-1', 'PassPriority', 3), ('SCTH-1', 'LastEvalStatus', 1),
  ('SCTH-1', 'LastEvalTime', systime('2026-01-31 22:05:00')),
  ('SCTH-2', 'TargetCID', 'BTCY'), ('SCTH-2', 'TargetID', 1), ('SCTH-2', 'ThresholdType', 2), ('SCTH-2', 'Comparison', 1),
  ('SCTH-2', 'IntTimeExpr', '+6'), ('SCTH-2', 'FailAlertState', 2), ('SCTH-2', 'FailPriority', 2),
  ('SCTH-2', 'PassAlertState', 0), ('SCTH-2', 'PassPriority', 0), ('SCTH-2', 'LastEvalStatus', 2),
  ('SCTH-2', 'LastEvalTime', systime('2026-01-06 07:35:00')),
  ('SCTH-3', 'TargetCID', 'BATC'), ('SCTH-3', 'TargetID', 3), ('SCTH-3', 'ThresholdType', 2), ('SCTH-3', 'Comparison', 2),
  ('SCTH-3', 'IntTimeExpr', '+9'), ('SCTH-3', 'FailAlertState', 3), ('SCTH-3', 'FailPriority', 1),
  ('SCTH-3', 'PassAlertState', 2), ('SCTH-3', 'PassPriority', 1), ('SCTH-3', 'LastEvalStatus', 3),
  ('SCTH-4', 'TargetCID', 'BTCY'), ('SCTH-4', 'TargetID', 3), ('SCTH-4', 'ThresholdType', 2), ('SCTH-4', 'Comparison', 1),
  ('SCTH-4', 'TimeExpr', '19:30'), ('SCTH-4', 'FailAlertState', 3), ('SCTH-4', 'FailPriority', 3),
  ('SCTH-4', 'PassAlertState', 3), ('SCTH-4', 'PassPriority', 3), ('SCTH-4', 'LastEvalStatus', 1),
  ('SCTH-4', 'LastEvalTime', systime('2028-02-29 19:30:00')),
  ('SCTH-5', 'TargetCID', 'BATC'), ('SCTH-5', 'TargetID', 2), ('SCTH-5', 'ThresholdType', 1), ('SCTH-5', 'Comparison', 1),
  ('SCTH-5', 'TimeExpr', '23:50'), ('SCTH-5', 'FailAlertState', 2), ('SCTH-5', 'FailPriority', 2),
  ('SCTH-5', 'PassAlertState', 0), ('SCTH-5', 'PassPriority', 0), ('SCTH-5', 'LastEvalStatus', 1),
  ('SCCK-1', 'TargetCID', 'BTCY'), ('SCCK-1', 'TargetID', 2), ('SCCK-1', 'ThresholdType', 1), ('SCCK-1', 'IntTimeExpr', '+2'),
  ('SCCK-1', 'Enabled', 1), ('SCCK-1', 'Elapsed', 0), ('SCCK-1', 'Modified', 0), ('SCCK-1', 'PassAction', 2),
  ('SCCK-1', 'PassAlertState', 1), ('SCCK-1', 'PassPriority', 1), ('SCCK-1', 'FailAction', 1),
  ('SCCK-1', 'FailAlertState', 3), ('SCCK-1', 'FailPriority', 3), ('SCCK-1', 'LastRunStatus', 1),
  ('SCCK-1', 'LastRunTime', systime('2026-01-31 22:00:00')), ('SCCK-1', 'Note', 'Nightly payroll must start'),
  ('SCCK-2', 'TargetCID', 'BTCY'), ('SCCK-2', 'TargetID', 1), ('SCCK-2', 'ThresholdType', 2), ('SCCK-2', 'TimeExpr', '07:45'),
  ('SCCK-2', 'Enabled', 0), ('SCCK-2', 'Elapsed', 1), ('SCCK-2', 'Modified', 1), ('SCCK-2', 'PassAction', 0),
  ('SCCK-2', 'FailAction', 1), ('SCCK-2', 'FailAlertState', 2), ('SCCK-2', 'FailPriority', 2),
  ('SCCK-2', 'LastRunStatus', 2), ('SCCK-2', 'OriginalRunTime', systime('2026-01-06 07:30:00')),
  ('SCCK-2', 'Note', 'Daily payroll ends by 07:45'),
  ('SCCK-3', 'TargetCID', 'BTCY'), ('SCCK-3', 'TargetID', 3), ('SCCK-3', 'ThresholdType', 2), ('SCCK-3', 'TimeExpr', '19:30'),
  ('SCCK-3', 'Enabled', 1), ('SCCK-3', 'Elapsed', 0), ('SCCK-3', 'Modified', 0), ('SCCK-3', 'PassAction', 2),
  ('SCCK-3', 'PassAlertState', 1), ('SCCK-3', 'PassPriority', 1), ('SCCK-3', 'FailAction', 1),
  ('SCCK-3', 'FailAlertState', 3), ('SCCK-3', 'FailPriority', 3), ('SCCK-3', 'Note', 'Settlement on leap days too');
