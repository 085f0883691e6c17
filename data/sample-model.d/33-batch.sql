-- Batch workload: what the batch views read of the cycle sets (BCYS), the
-- cycles (BTCY), the cycles' job entries (BCJ) and the key jobs (BATC), the
-- predecessor links between jobs, the time periods of the history views and
-- the methods that list and change them.
--
-- Attribute ids 3300-3399, method ids 3300-3399, class numbers from 3300
-- and state numbers from 3300 are this file's.
--
-- The state objects of the batch classes are named "<class>_<state type>"
-- ("BTCY_RUNNING", "BATC_COMPLETED"): the lists read the state type from the
-- name after the class. Times are the server's naive times, as the model
-- carries them.

INSERT INTO attr_name(name, id) VALUES
  ('StartTime', 3300), ('StopTime', 3301), ('CurrEstStart', 3302), ('CurrEstComplete', 3303),
  ('CurrEstDuration', 3304), ('EstStartTime', 3305), ('EstDuration', 3306), ('InitEstComplete', 3307),
  ('MedianStartTime', 3308), ('MedianStopTime', 3309), ('MedianDuration', 3310),
  ('EarliestStartTime', 3311), ('EarliestStopTime', 3312), ('LatestStartTime', 3313), ('LatestStopTime', 3314),
  ('LongestDuration', 3315), ('ShortestDuration', 3316), ('TotalRuns', 3317), ('GoodRuns', 3318),
  ('InitiatingPriority', 3319), ('TerminatingPriority', 3320), ('ReorderDelayMinutes', 3321),
  ('OrderSynced', 3322), ('schedtime', 3323), ('reason', 3324), ('batc_id', 3325), ('operation', 3326),
  ('scheduleset', 3327),
  -- the cycle job page's own names: state numbers and the run's times
  ('currentstate', 3328), ('desiredstate', 3329), ('starttime', 3330), ('stoptime', 3331),
  -- time periods
  ('Label', 3332), ('MinDateTime', 3333), ('MaxDateTime', 3334),
  -- shown by the job lists only, never stored on an object
  ('npred', 3340), ('nsucc', 3341);

-- The run figures of cycles and jobs. Durations are in minutes; the median
-- start and stop are times of day.
INSERT INTO attribute(cid, name, type, length, defval, flags)
  WITH cls(cid) AS (VALUES ('BTCY'), ('BATC'), ('BCJ')),
       fig(name, type) AS (VALUES
         ('StartTime', 'datetime'), ('StopTime', 'datetime'), ('CurrEstStart', 'datetime'),
         ('CurrEstComplete', 'datetime'), ('CurrEstDuration', 'int'), ('EstStartTime', 'datetime'),
         ('EstDuration', 'int'), ('InitEstComplete', 'datetime'), ('MedianStartTime', 'time'),
         ('MedianStopTime', 'time'), ('MedianDuration', 'int'), ('EarliestStartTime', 'datetime'),
         ('EarliestStopTime', 'datetime'), ('LatestStartTime', 'datetime'), ('LatestStopTime', 'datetime'),
         ('LongestDuration', 'int'), ('ShortestDuration', 'int'), ('TotalRuns', 'int'), ('GoodRuns', 'int'),
         ('schedtime', 'varchar'))
  SELECT cid, name, type, CASE type WHEN 'varchar' THEN 16 ELSE 0 END, NULL, 0 FROM cls, fig;
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('BCYS', 'scheduleset', 'varchar', 32, NULL, 0),
  ('BTCY', 'ReorderDelayMinutes', 'ulong', 0, '0', 0),
  ('BTCY', 'OrderSynced', 'byte', 0, '0', 0),
  ('BATC', 'InitiatingPriority', 'ulong', 0, '0', 0), ('BATC', 'TerminatingPriority', 'ulong', 0, '0', 0),
  ('BATC', 'reason', 'varchar', 64, NULL, 0), ('BATC', 'operation', 'varchar', 16, NULL, 0),
  ('BCJ', 'InitiatingPriority', 'ulong', 0, '0', 0), ('BCJ', 'TerminatingPriority', 'ulong', 0, '0', 0),
  ('BCJ', 'reason', 'varchar', 64, NULL, 0), ('BCJ', 'operation', 'varchar', 16, NULL, 0),
  -- the key job an entry of a cycle stands for (0: none)
  ('BCJ', 'batc_id', 'ulong', 0, '0', 0),
  ('BCJ', 'currentstate', 'ulong', 0, '0', 0), ('BCJ', 'desiredstate', 'ulong', 0, '0', 0),
  ('BCJ', 'starttime', 'datetime', 0, NULL, 0), ('BCJ', 'stoptime', 'datetime', 0, NULL, 0);
INSERT INTO static(cid, name, type, length, defval) VALUES
  ('BCJ', 'npred', 'int', 0, NULL), ('BCJ', 'nsucc', 'int', 0, NULL),
  ('BATC', 'npred', 'int', 0, NULL), ('BATC', 'nsucc', 'int', 0, NULL);

-- ---------------------------------------------------------------- containment and links
-- A system holds cycles of its own too; a cycle lists key jobs by "BTKJ"
-- links (a dropped key job is linked, never copied); "PRED" runs from a
-- predecessor to its successor.
INSERT INTO link_type(code, descr, flags) VALUES
  ('BTKJ', 'Key job of a batch cycle', 2),
  ('PRED', 'Predecessor of a batch job', 0);
INSERT INTO permit(link_type, src, dst) VALUES
  ('PHYC', 'MVSS', 'BTCY'), ('BTKJ', 'BTCY', 'BATC'),
  ('PRED', 'BCJ', 'BCJ'), ('PRED', 'BCJ', 'BATC'), ('PRED', 'BATC', 'BCJ'), ('PRED', 'BATC', 'BATC');

-- More states: an active key job, a key job waiting on its predecessors.
INSERT INTO state(cls, no, state, descr, flags) VALUES
  ('BATC', 3300, 'BATC_ACTIVE', 'Started and not yet ended', 2),
  ('BATC', 3301, 'BATC_WAITING', 'Waiting for its predecessors', 2);
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('BATC', 'States', 'BATC', 'STCR-1', 'STTP-3300'), ('BATC', 'States', 'BATC', 'STCR-1', 'STTP-3301');

-- The operator reads a batch state by its "State": the state type of its
-- name as a word ("Running" for "BTCY_RUNNING").
INSERT INTO val(obj, attr, value)
  SELECT 'STTP-' || obj_no, 'State',
         upper(substr(name, instr(name, '_') + 1, 1)) || lower(substr(name, instr(name, '_') + 2))
  FROM objects WHERE cid = 'STTP' AND instr(name, '_') > 0;

-- ---------------------------------------------------------------- time periods
-- The periods of the history views, under the state-types root. Their
-- bounds are computed whenever they are read: "Today" from local midnight,
-- "Last 7 days" from midnight six calendar days back, "All" without bounds.
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('TIMP', 3300, 'Time Period', 'ROOT', 0);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('TIMP', 'Label', 'varchar', 32, NULL, 0),
  ('TIMP', 'MinDateTime', 'datetime', 0, NULL, 1),
  ('TIMP', 'MaxDateTime', 'datetime', 0, NULL, 1);
INSERT INTO permit(link_type, src, dst) VALUES ('GENC', 'STCR', 'TIMP');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('TIMP', 1, 'Today', 'STCR-1', 'GENC'),
  ('TIMP', 2, 'Last 7 days', 'STCR-1', 'GENC'),
  ('TIMP', 3, 'All', 'STCR-1', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('TIMP-1', 'Label', 'Today'), ('TIMP-2', 'Label', 'Last 7 days'), ('TIMP-3', 'Label', 'All');

-- ---------------------------------------------------------------- enumerations
INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (3300, 'BATCTypeMasks', 'Key and non-key jobs of a search', 'ulong', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (3300, 'NonKey', 1, 'Non-key jobs', 1, 'Non-Key', '', '', 0),
  (3300, 'Key', 2, 'Key jobs', 2, 'Key', '', '', 0);

-- ---------------------------------------------------------------- methods
-- An id list travels as its text: object id texts joined by commas.
INSERT INTO meta_method_param_type(name, native_type) VALUES ('ObjIDV', 39);
INSERT INTO method(id, name, descr) VALUES
  (3300, 'GetBatchCycleSets', 'The batch cycle sets of a system'),
  (3301, 'GetBatchCycles', 'The batch cycles of a system or a cycle set'),
  (3302, 'GetBatchCycleJobs', 'The jobs of a batch cycle'),
  (3303, 'GetPredecessors', 'The jobs a job waits for'),
  (3304, 'GetSuccessors', 'The jobs that wait for a job'),
  (3305, 'AddPredecessor', 'Make a job wait for another'),
  (3306, 'OffsetScheduleTimes', 'Move the scheduled start or the duration of jobs or cycles');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetBatchCycleSets', 1, 'namePattern', 'varchar', 'Name pattern', ''),
  ('GetBatchCycles', 1, 'desiredStateExpr', 'varchar', 'Desired state, =n', ''),
  ('GetBatchCycles', 2, 'currentStateExpr', 'varchar', 'Current state, =n', ''),
  ('GetBatchCycleJobs', 1, 'desiredStateExpr', 'varchar', 'Desired state, =n', ''),
  ('GetBatchCycleJobs', 2, 'currentStateExpr', 'varchar', 'Current state, =n', ''),
  ('GetBatchCycleJobs', 3, 'namePattern', 'varchar', 'Job name pattern', ''),
  ('GetBatchCycleJobs', 4, 'targetDate', 'varchar', 'Day of the scheduled start, MM/DD/YYYY', ''),
  ('GetBatchCycleJobs', 5, 'schedStatusMask', 'ulong', '1 unscheduled, 2 scheduled jobs', ''),
  ('GetBatchCycleJobs', 6, 'jobTypeMask', 'ulong', '1 non-key, 2 key jobs', ''),
  ('AddPredecessor', 1, 'predCID', 'varchar', 'Class of the predecessor', ''),
  ('AddPredecessor', 2, 'predID', 'ulong', 'Number of the predecessor', ''),
  ('OffsetScheduleTimes', 1, 'objIDV', 'ObjIDV', 'The cycles or jobs to move', ''),
  ('OffsetScheduleTimes', 2, 'offsetType', 'int', '1 start time, 3 duration', ''),
  ('OffsetScheduleTimes', 3, 'offsetMinutes', 'int', 'Minutes, negative to move back', ''),
  ('OffsetScheduleTimes', 4, 'username', 'varchar', 'Who asks', ''),
  ('OffsetScheduleTimes', 5, 'hostname', 'varchar', 'From where', '');
INSERT INTO bind(cid, method) VALUES
  ('MVSS', 'GetBatchCycleSets'),
  ('MVSS', 'GetBatchCycles'), ('BCYS', 'GetBatchCycles'),
  ('BTCY', 'GetBatchCycleJobs'),
  ('BATC', 'GetPredecessors'), ('BCJ', 'GetPredecessors'),
  ('BATC', 'GetSuccessors'), ('BCJ', 'GetSuccessors'),
  ('BATC', 'AddPredecessor'), ('BCJ', 'AddPredecessor'),
  ('MVSS', 'OffsetScheduleTimes'), ('BCYS', 'OffsetScheduleTimes'), ('BTCY', 'OffsetScheduleTimes');

-- ---------------------------------------------------------------- the sample's workload
INSERT INTO val(obj, attr, value) VALUES
  ('BCYS-1', 'scheduleset', 'PRODA'), ('BCYS-2', 'scheduleset', 'PRODB'), ('BCYS-3', 'scheduleset', 'TESTC');

-- The cycles' runs: the nightly payroll is running and crosses midnight at
-- a month end; trading runs on 29 February; the test cycles run over the
-- night the clocks go forward.
INSERT INTO val(obj, attr, value) VALUES
  ('BTCY-1', 'StartTime', systime('2026-01-05 06:00:00')), ('BTCY-1', 'StopTime', systime('2026-01-05 07:30:00')),
  ('BTCY-1', 'CurrEstStart', systime('2026-01-06 06:00:00')), ('BTCY-1', 'CurrEstComplete', systime('2026-01-06 07:30:00')),
  ('BTCY-1', 'CurrEstDuration', 90), ('BTCY-1', 'EstDuration', 90),
  ('BTCY-1', 'MedianStartTime', 21600), ('BTCY-1', 'MedianStopTime', 27000), ('BTCY-1', 'MedianDuration', 90),
  ('BTCY-1', 'TotalRuns', 120), ('BTCY-1', 'GoodRuns', 118),
  ('BTCY-2', 'StartTime', systime('2026-01-31 22:00:00')),
  ('BTCY-2', 'CurrEstStart', systime('2026-01-31 22:00:00')), ('BTCY-2', 'CurrEstComplete', systime('2026-02-01 01:15:00')),
  ('BTCY-2', 'CurrEstDuration', 195), ('BTCY-2', 'EstDuration', 180),
  ('BTCY-2', 'MedianStartTime', 79200), ('BTCY-2', 'MedianStopTime', 4500), ('BTCY-2', 'MedianDuration', 185),
  ('BTCY-2', 'TotalRuns', 88), ('BTCY-2', 'GoodRuns', 88),
  ('BTCY-3', 'StartTime', systime('2028-02-29 18:30:00')), ('BTCY-3', 'StopTime', systime('2028-02-29 19:10:00')),
  ('BTCY-3', 'CurrEstStart', systime('2028-03-01 18:30:00')), ('BTCY-3', 'CurrEstComplete', systime('2028-03-01 19:15:00')),
  ('BTCY-3', 'CurrEstDuration', 45), ('BTCY-3', 'TotalRuns', 40), ('BTCY-3', 'GoodRuns', 37),
  ('BTCY-4', 'CurrEstStart', systime('2028-02-28 20:00:00')), ('BTCY-4', 'CurrEstComplete', systime('2028-02-29 00:30:00')),
  ('BTCY-4', 'CurrEstDuration', 270), ('BTCY-4', 'TotalRuns', 12), ('BTCY-4', 'GoodRuns', 12),
  ('BTCY-5', 'CurrEstStart', systime('2026-03-29 01:30:00')), ('BTCY-5', 'CurrEstComplete', systime('2026-03-29 03:30:00')),
  ('BTCY-5', 'CurrEstDuration', 120), ('BTCY-5', 'TotalRuns', 9), ('BTCY-5', 'GoodRuns', 9),
  ('BTCY-6', 'CurrEstStart', systime('2026-10-25 02:00:00')), ('BTCY-6', 'CurrEstComplete', systime('2026-10-25 02:45:00')),
  ('BTCY-6', 'CurrEstDuration', 45), ('BTCY-6', 'TotalRuns', 9), ('BTCY-6', 'GoodRuns', 8),
  ('BTCY-2', 'CurrentState', 'BTCY/STCR-1/STTP-65/T/State');

-- The jobs of each cycle start ten minutes apart from the cycle's start;
-- the first five are scheduled, the last one is not.
INSERT INTO val(obj, attr, value)
  WITH job AS (SELECT o.obj_no AS no, (o.obj_no - 1) / 6 + 1 AS cycle, (o.obj_no - 1) % 6 AS step
                 FROM objects o WHERE o.cid = 'BCJ' AND o.obj_no <= 36),
       start(cycle, at) AS (VALUES (1, '2026-01-06 06:00:00'), (2, '2026-01-31 22:00:00'),
                                   (3, '2028-02-29 23:30:00'), (4, '2028-02-28 20:00:00'),
                                   (5, '2026-03-29 01:30:00'), (6, '2026-10-25 02:00:00'))
  SELECT 'BCJ-' || no, 'CurrEstStart', systime(datetime(at, '+' || (step * 10) || ' minutes'))
    FROM job JOIN start USING(cycle)
  UNION ALL SELECT 'BCJ-' || no, 'CurrEstComplete', systime(datetime(at, '+' || (step * 10 + 8) || ' minutes'))
    FROM job JOIN start USING(cycle)
  UNION ALL SELECT 'BCJ-' || no, 'CurrEstDuration', 8 FROM job
  UNION ALL SELECT 'BCJ-' || no, 'schedtime', strftime('%H:%M', datetime(at, '+' || (step * 10) || ' minutes'))
    FROM job JOIN start USING(cycle) WHERE step < 5
  UNION ALL SELECT 'BCJ-' || no, 'TotalRuns', 20 + no FROM job
  UNION ALL SELECT 'BCJ-' || no, 'GoodRuns', 19 + no FROM job
  UNION ALL SELECT 'BCJ-' || no, 'InitiatingPriority', 10 + step FROM job
  UNION ALL SELECT 'BCJ-' || no, 'TerminatingPriority', 20 + step FROM job;

-- Key jobs of the cycles: the third job of the daily payroll stands for
-- ABACKUP and is running; the third of the nightly payroll for ABILLING.
-- AEXTRACT is linked to the nightly payroll as a key job of its own.
INSERT INTO val(obj, attr, value) VALUES
  ('BCJ-3', 'batc_id', 1), ('BCJ-3', 'KeyStatus', 2), ('BCJ-3', 'CurrentState', 'BCJ/STCR-1/STTP-53/T/State'),
  ('BCJ-3', 'reason', 'Started by the scheduler'),
  ('BCJ-9', 'batc_id', 3), ('BCJ-9', 'KeyStatus', 2);
INSERT INTO link(type, src, dst, flags) VALUES ('BTKJ', 'BTCY-2', 'BATC-2', 2);
INSERT INTO val(obj, attr, value) VALUES
  ('BATC-2', 'CurrEstStart', systime('2026-01-31 23:50:00')),
  ('BATC-2', 'CurrEstComplete', systime('2026-02-01 00:20:00')), ('BATC-2', 'CurrEstDuration', 30),
  ('BATC-2', 'schedtime', '23:50');

-- Each job of the daily payroll waits for the one before it; the nightly
-- payroll's third job waits for AEXTRACT too.
INSERT INTO link(type, src, dst, flags) VALUES
  ('PRED', 'BCJ-1', 'BCJ-2', 0), ('PRED', 'BCJ-2', 'BCJ-3', 0), ('PRED', 'BCJ-3', 'BCJ-4', 0),
  ('PRED', 'BCJ-4', 'BCJ-5', 0), ('PRED', 'BCJ-5', 'BCJ-6', 0), ('PRED', 'BATC-2', 'BCJ-9', 0);
-- SYSB's cycles, which the operators of Trading follow: each job of the
-- settlement (BCJ-13 to 18) and of the reports (BCJ-19 to 24) waits for the
-- one before it; the reports start when the settlement's last job is done,
-- and SYSB's billing job (BATC-7) waits for the settlement's third.
INSERT INTO link(type, src, dst, flags)
  WITH job(no) AS (VALUES (14), (15), (16), (17), (18), (20), (21), (22), (23), (24))
  SELECT 'PRED', 'BCJ-' || (no - 1), 'BCJ-' || no, 0 FROM job;
INSERT INTO link(type, src, dst, flags) VALUES
  ('PRED', 'BCJ-18', 'BCJ-19', 0), ('PRED', 'BCJ-15', 'BATC-7', 0);
