-- Scheduled tasks: the task class with its frequency fields and their
-- enumerations, the methods that list, run and stop tasks, a schedulable
-- method of MVS systems and CICS regions, the "Tasks" page of CICS regions,
-- sample tasks of SYSA of every frequency (one at midnight, one every N
-- minutes, one whose command names its method with the class code) and one
-- of the first CICS region.
--
-- Also the FCT times of the first CICS region (FSRQ) and the Jobtrac
-- settings (JBTC) with the pages that show them.
--
-- Attribute ids, class numbers, enumeration ids and method ids 3400-3499,
-- and page objects from PAGE-3401 are this file's.

INSERT INTO class(cid, cno, label, isa, flags) VALUES ('STSK', 3400, 'Scheduled Task', 'ROOT', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('STSK', 'LargeIconName', '#708'), ('STSK', 'SmallIconName', '#708'),
  ('STSK', 'LargeDeletedIconName', '#808'), ('STSK', 'SmallDeletedIconName', '#808');
-- A task hangs below its target; the console creates it without naming the
-- link type, which is then the permitted link between the two classes.
INSERT INTO link_type(code, descr, flags) VALUES ('STKL', 'Scheduled tasks of an object', 1);
INSERT INTO permit(link_type, src, dst) VALUES ('STKL', 'MVSS', 'STSK'), ('STKL', 'CICS', 'STSK');

-- "enabled" (3400) comes with the automation mappings (27-cics-status.sql), which load first.
INSERT INTO attr_name(name, id) VALUES
  ('description', 3401), ('command', 3402), ('tagadditionalinfo', 3403),
  ('freqtype', 3404), ('freqsubtype', 3405), ('freqsubinterval', 3406), ('freqinterval', 3407),
  ('freqrecurrencefactor', 3408), ('freqrelativeinterval', 3409), ('activestartdate', 3410),
  ('activeenddate', 3411), ('activestarttimeofday', 3412), ('activeendtimeofday', 3413),
  ('lastrundate', 3414), ('lastruntime', 3415), ('nextrundate', 3416), ('nextruntime', 3417),
  ('lastrundatetime', 3418), ('nextrundatetime', 3419), ('lastruncompletionlevel', 3420),
  ('src_id', 3421), ('src_cid', 3422), ('owner', 3423);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('STSK', 'enabled', 'int', 0, '1', 0),
  ('STSK', 'description', 'varchar', 255, NULL, 0),
  ('STSK', 'command', 'varchar', 2000, NULL, 0),
  ('STSK', 'tagadditionalinfo', 'varchar', 64, 'Administrator Only Task', 0),
  ('STSK', 'freqtype', 'int', 0, '2', 0),
  ('STSK', 'freqsubtype', 'int', 0, '1', 0),
  ('STSK', 'freqsubinterval', 'int', 0, '0', 0),
  ('STSK', 'freqinterval', 'int', 0, '0', 0),
  ('STSK', 'freqrecurrencefactor', 'int', 0, '0', 0),
  ('STSK', 'freqrelativeinterval', 'int', 0, '0', 0),
  ('STSK', 'activestartdate', 'int', 0, '0', 0),
  ('STSK', 'activeenddate', 'int', 0, '99991231', 0),
  ('STSK', 'activestarttimeofday', 'int', 0, '0', 0),
  ('STSK', 'activeendtimeofday', 'int', 0, '235959', 0),
  ('STSK', 'lastrundate', 'int', 0, '0', 0),
  ('STSK', 'lastruntime', 'int', 0, '0', 0),
  ('STSK', 'lastruncompletionlevel', 'int', 0, '5', 0),
  -- listed by GetScheduledTasks, never stored
  ('STSK', 'nextrundate', 'int', 0, '0', 0),
  ('STSK', 'nextruntime', 'int', 0, '0', 0),
  ('STSK', 'lastrundatetime', 'varchar', 14, NULL, 0),
  ('STSK', 'nextrundatetime', 'varchar', 14, NULL, 0),
  ('STSK', 'src_id', 'ulong', 0, '0', 0),
  ('STSK', 'src_cid', 'varchar', 4, NULL, 0),
  -- the user who created the task, stamped by the server: a run at its
  -- time has this user's rights
  ('STSK', 'owner', 'varchar', 32, NULL, 0);

INSERT INTO meta_enumeration(enum_id, name, descr, value_type, format, flags) VALUES
  (3400, 'TaskFrequencyType', 'How often a scheduled task runs', 'int', '', 0),
  (3401, 'TaskFrequencySubType', 'How often a day of a task runs it', 'int', '', 0),
  (3402, 'TaskFreqRelativeInterval', 'Which one of the days of a month', 'int', '', 0),
  (3403, 'TaskMonthlyRelFreqInterval', 'The kind of day of a month', 'int', '', 0);
INSERT INTO meta_enum_value(enum_id, name, value, descr, seq, display, icon, color, flags) VALUES
  (3400, 'OneTime', 1, 'One Time', 0, 'One Time', '', '', 0),
  (3400, 'OnDemand', 2, 'On Demand', 1, 'On Demand', '', '', 0),
  (3400, 'Daily', 4, 'Daily', 2, 'Daily', '', '', 0),
  (3400, 'Weekly', 8, 'Weekly', 3, 'Weekly', '', '', 0),
  (3400, 'Monthly', 16, 'Monthly', 4, 'Monthly', '', '', 0),
  (3400, 'MonthlyRelative', 32, 'Monthly Relative', 5, 'Monthly Relative', '', '', 0),
  -- listed hours first: the unit is found by its code, never by its place
  (3401, 'Hours', 8, 'Hour(s)', 0, 'Hour(s)', '', '', 0),
  (3401, 'Minutes', 4, 'Minute(s)', 1, 'Minute(s)', '', '', 0),
  (3402, 'First', 1, 'First', 0, 'First', '', '', 0),
  (3402, 'Second', 2, 'Second', 1, 'Second', '', '', 0),
  (3402, 'Third', 4, 'Third', 2, 'Third', '', '', 0),
  (3402, 'Fourth', 8, 'Fourth', 3, 'Fourth', '', '', 0),
  (3402, 'Last', 16, 'Last', 4, 'Last', '', '', 0),
  (3403, 'Sunday', 1, 'Sunday', 0, 'Sunday', '', '', 0),
  (3403, 'Monday', 2, 'Monday', 1, 'Monday', '', '', 0),
  (3403, 'Tuesday', 3, 'Tuesday', 2, 'Tuesday', '', '', 0),
  (3403, 'Wednesday', 4, 'Wednesday', 3, 'Wednesday', '', '', 0),
  (3403, 'Thursday', 5, 'Thursday', 4, 'Thursday', '', '', 0),
  (3403, 'Friday', 6, 'Friday', 5, 'Friday', '', '', 0),
  (3403, 'Saturday', 7, 'Saturday', 6, 'Saturday', '', '', 0),
  (3403, 'Day', 8, 'Day', 7, 'Day', '', '', 0),
  (3403, 'Weekday', 9, 'Weekday', 8, 'Weekday', '', '', 0),
  (3403, 'WeekendDay', 10, 'Weekend Day', 9, 'Weekend Day', '', '', 0);

INSERT INTO method(id, name, descr) VALUES
  (3400, 'GetScheduledTasks', 'The scheduled tasks of an object'),
  (3401, 'RunScheduledTask', 'Run a scheduled task now'),
  (3402, 'StopScheduledTask', 'Stop a running scheduled task');
-- Method flag 1: a task may run the method.
INSERT INTO meta_method(method_id, name, descr, proc_name, flags) VALUES
  (3403, 'SendMVSFileStatusReq', 'Ask an MVS system for the status of a file', '', 1);
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('SendMVSFileStatusReq', 1, 'FileName', 'varchar', 'Dataset name', ''),
  ('SendMVSFileStatusReq', 2, 'Priority', 'int', 'Request priority, 1 to 9', '5');
INSERT INTO bind(cid, method) VALUES
  ('MVSS', 'GetScheduledTasks'), ('CICS', 'GetScheduledTasks'), ('LOB', 'GetScheduledTasks'),
  ('STSK', 'RunScheduledTask'), ('STSK', 'StopScheduledTask'),
  ('MVSS', 'SendMVSFileStatusReq'), ('CICS', 'SendMVSFileStatusReq');

INSERT INTO obj(cid, no, name, parent, link) VALUES ('PAGE', 3401, 'Tasks', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-3401', 'FnName', 'CreatePgScheduledTasks'), ('PAGE-3401', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('CICS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3401');

-- ---------------------------------------------------------------- the tasks of SYSA
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('STSK', 1, '', 'MVSS-1', 'STKL'), ('STSK', 2, '', 'MVSS-1', 'STKL'), ('STSK', 3, '', 'MVSS-1', 'STKL'),
  ('STSK', 4, '', 'MVSS-1', 'STKL'), ('STSK', 5, '', 'MVSS-1', 'STKL'), ('STSK', 6, '', 'MVSS-1', 'STKL'),
  ('STSK', 7, '', 'MVSS-1', 'STKL'), ('STSK', 8, '', 'MVSS-1', 'STKL'), ('STSK', 9, '', 'CICS-1', 'STKL');
-- The sample tasks were set up by the administrator.
INSERT INTO val(obj, attr, value)
  SELECT 'STSK-' || obj_no, 'owner', 'admin' FROM objects WHERE cid = 'STSK';
INSERT INTO val(obj, attr, value) VALUES
  ('STSK-1', 'description', 'Parmlib status at midnight'),
  ('STSK-1', 'tagadditionalinfo', 'Operator May Run Task'),
  ('STSK-1', 'command', '_SendMVSFileStatusReq ''MVSS'',1,@FileName=''SYS1.PARMLIB'',@Priority=2'),
  ('STSK-1', 'freqtype', 4), ('STSK-1', 'freqsubtype', 1), ('STSK-1', 'freqinterval', 1),
  ('STSK-1', 'activestartdate', 20240101), ('STSK-1', 'activestarttimeofday', 0),
  ('STSK-1', 'lastrundate', 20241214), ('STSK-1', 'lastruntime', 0), ('STSK-1', 'lastruncompletionlevel', 1),

  ('STSK-2', 'description', 'Payroll master every 15 minutes'),
  ('STSK-2', 'command', 'MVSS_SendMVSFileStatusReq ''MVSS'',1,@FileName=''PAY.MASTER'''),
  ('STSK-2', 'freqtype', 4), ('STSK-2', 'freqsubtype', 4), ('STSK-2', 'freqsubinterval', 15),
  ('STSK-2', 'freqinterval', 1), ('STSK-2', 'activestartdate', 20240601),
  ('STSK-2', 'activestarttimeofday', 80000), ('STSK-2', 'activeendtimeofday', 180000),
  ('STSK-2', 'lastrundate', 20241213), ('STSK-2', 'lastruntime', 174500), ('STSK-2', 'lastruncompletionlevel', 0),

  ('STSK-3', 'description', 'Spool check every 2 hours'),
  ('STSK-3', 'tagadditionalinfo', 'OPERATOR MAY RUN TASK'),
  ('STSK-3', 'command', '_SendMVSFileStatusReq ''MVSS'',1,@FileName=''SYS1.HASPACE'''),
  ('STSK-3', 'freqtype', 4), ('STSK-3', 'freqsubtype', 8), ('STSK-3', 'freqsubinterval', 2),
  ('STSK-3', 'freqinterval', 2), ('STSK-3', 'activestartdate', 20240301),
  ('STSK-3', 'activeenddate', 20251231), ('STSK-3', 'activestarttimeofday', 0),
  ('STSK-3', 'activeendtimeofday', 235959),

  ('STSK-4', 'description', 'Catalog backup Mon, Wed, Fri'),
  ('STSK-4', 'command', '_SendMVSFileStatusReq ''MVSS'',1,@FileName=''CATALOG.BACKUP'',@Priority=1'),
  ('STSK-4', 'freqtype', 8), ('STSK-4', 'freqsubtype', 1), ('STSK-4', 'freqinterval', 42),
  ('STSK-4', 'freqrecurrencefactor', 2), ('STSK-4', 'activestartdate', 20240102),
  ('STSK-4', 'activestarttimeofday', 63000),
  ('STSK-4', 'lastrundate', 20241213), ('STSK-4', 'lastruntime', 63000), ('STSK-4', 'lastruncompletionlevel', 2),

  ('STSK-5', 'description', 'Month-end audit'),
  ('STSK-5', 'command', '_SendMVSFileStatusReq ''MVSS'',1,@FileName=''AUDIT.LOG'''),
  ('STSK-5', 'freqtype', 16), ('STSK-5', 'freqsubtype', 1), ('STSK-5', 'freqinterval', 31),
  ('STSK-5', 'freqrecurrencefactor', 1), ('STSK-5', 'activestartdate', 20240131),
  ('STSK-5', 'activestarttimeofday', 230000),
  ('STSK-5', 'lastrundate', 20241130), ('STSK-5', 'lastruntime', 230000), ('STSK-5', 'lastruncompletionlevel', 3),

  ('STSK-6', 'description', 'Last Friday capacity report'),
  ('STSK-6', 'tagadditionalinfo', 'Operator May Run Task'),
  ('STSK-6', 'command', '_SendMVSFileStatusReq ''MVSS'',1,@FileName=''CAPACITY.RPT'''),
  ('STSK-6', 'freqtype', 32), ('STSK-6', 'freqsubtype', 1), ('STSK-6', 'freqrelativeinterval', 16),
  ('STSK-6', 'freqinterval', 6), ('STSK-6', 'freqrecurrencefactor', 1),
  ('STSK-6', 'activestartdate', 20240105), ('STSK-6', 'activestarttimeofday', 170000),
  ('STSK-6', 'lastruncompletionlevel', 7), ('STSK-6', 'lastrundate', 20241129), ('STSK-6', 'lastruntime', 170000),

  ('STSK-7', 'description', 'New Year check at midnight'),
  ('STSK-7', 'command', '_SendMVSFileStatusReq ''MVSS'',1,@FileName=''SYS1.PROCLIB'''),
  ('STSK-7', 'freqtype', 1), ('STSK-7', 'freqsubtype', 1),
  ('STSK-7', 'activestartdate', 20270101), ('STSK-7', 'activestarttimeofday', 0),

  ('STSK-8', 'description', 'File status on request'),
  ('STSK-8', 'tagadditionalinfo', 'Operator May Run Task'),
  ('STSK-8', 'command', '_SendMVSFileStatusReq ''MVSS'',1,@FileName=''SYS1.LINKLIB'''),
  ('STSK-8', 'freqtype', 2), ('STSK-8', 'freqsubtype', 1),
  ('STSK-8', 'activestartdate', 20240101), ('STSK-8', 'activestarttimeofday', 90000),

  ('STSK-9', 'description', 'Region file status every morning'),
  ('STSK-9', 'tagadditionalinfo', 'Operator May Run Task'),
  ('STSK-9', 'command', '_SendMVSFileStatusReq ''CICS'',1,@FileName=''CICS.DFHCSD'''),
  ('STSK-9', 'freqtype', 4), ('STSK-9', 'freqsubtype', 1), ('STSK-9', 'freqinterval', 1),
  ('STSK-9', 'activestartdate', 20240101), ('STSK-9', 'activestarttimeofday', 70000);

-- ---------------------------------------------------------------- FCT times
-- The times of day at which the server asks for the status of a region's
-- files: objects FSRQ below the region by ATRC, their RunTime a time of day
-- on the fixed date 1900-01-01.
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('FSRQ', 3401, 'File Status Request', 'ROOT', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('FSRQ', 'LargeIconName', '#709'), ('FSRQ', 'SmallIconName', '#709'),
  ('FSRQ', 'LargeDeletedIconName', '#809'), ('FSRQ', 'SmallDeletedIconName', '#809');
INSERT INTO permit(link_type, src, dst) VALUES ('ATRC', 'CICS', 'FSRQ'), ('ATRC', 'MVSS', 'FSRQ');
INSERT INTO attr_name(name, id) VALUES ('RunTime', 3430);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES ('FSRQ', 'RunTime', 'datetime', 0, NULL, 0);
INSERT INTO obj(cid, no, name, parent, link) VALUES ('PAGE', 3402, 'FCT Times', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-3402', 'FnName', 'CreatePgFCTTimes'), ('PAGE-3402', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('CICS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3402');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('FSRQ', 1, '', 'CICS-1', 'ATRC'), ('FSRQ', 2, '', 'CICS-1', 'ATRC'), ('FSRQ', 3, '', 'CICS-1', 'ATRC');
INSERT INTO val(obj, attr, value) VALUES
  ('FSRQ-1', 'RunTime', systime('1900-01-01 06:00:00')),
  ('FSRQ-2', 'RunTime', systime('1900-01-01 00:00:00')),
  ('FSRQ-3', 'RunTime', systime('1900-01-01 18:30:00'));

-- ---------------------------------------------------------------- Jobtrac settings
-- Where the Jobtrac schedule comes from (an MVS dataset) and the data file
-- it goes to, inside the server's own Jobtrac folder; the server checks both
-- (check "mvs-dataset", "server-file") before it keeps them.
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('JBTC', 3402, 'Jobtrac Settings', 'ROOT', 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('JBTC', 'LargeIconName', '#710'), ('JBTC', 'SmallIconName', '#710'),
  ('JBTC', 'LargeDeletedIconName', '#810'), ('JBTC', 'SmallDeletedIconName', '#810'),
  ('JBTC', 'AttributePages', 'APGS:ROOT:PAGE');
INSERT INTO attr_name(name, id) VALUES ('MVSDownloadPath', 3440), ('DataFilePath', 3441);
INSERT INTO meta_obj_attr(cid, attr_id, name, attr_type, length, descr, label, check_expr, default_value, flags) VALUES
  ('JBTC', 3440, 'MVSDownloadPath', 6, 44, 'MVS dataset of the schedule', 'MVSDownloadPath', 'mvs-dataset', '', 0),
  ('JBTC', 3441, 'DataFilePath', 6, 255, 'Data file in the Jobtrac folder', 'DataFilePath', 'server-file', '', 0);
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 3403, 'Jobtrac', 'ROOT-0', 'GENC'),
  ('JBTC', 1, 'Jobtrac Settings', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-3403', 'FnName', 'CreatePgJobtrac'), ('PAGE-3403', 'DLLName', 'veltrix.exe'),
  ('JBTC-1', 'MVSDownloadPath', 'JOBTRAC.SCHEDULE.DAILY'), ('JBTC-1', 'DataFilePath', 'schedules/daily.dat');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('JBTC', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3403');

-- ---------------------------------------------------------------- runs of cycles and jobs
-- How long the current run of a cycle has been going (minutes), and the
-- completion first predicted for it: the daily payroll is predicted to end
-- 12 minutes after its scheduled stop, the nightly payroll 10 minutes
-- before. The first job of the daily payroll has run; the others have not.
INSERT INTO attr_name(name, id) VALUES ('Duration', 3450);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES ('BTCY', 'Duration', 'int', 0, NULL, 0);
INSERT INTO val(obj, attr, value) VALUES
  ('BTCY-1', 'Duration', 45), ('BTCY-1', 'InitEstComplete', systime('2026-01-06 07:42:00')),
  ('BTCY-2', 'Duration', 100), ('BTCY-2', 'InitEstComplete', systime('2026-02-01 01:05:00')),
  ('BCJ-1', 'starttime', systime('2026-01-06 06:00:00')), ('BCJ-1', 'stoptime', systime('2026-01-06 06:07:30'));
