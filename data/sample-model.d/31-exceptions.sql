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

-- ============================================================ exceptions, messages, child events
-- Attribute ids 3100-3199 and class numbers 3100-3199 are this file's.
INSERT INTO attr_name(name, id) VALUES
  ('Exceptions', 3100), ('ChildEvents', 3101), ('Messages', 3102),
  ('EXCP_NAME', 3103), ('EXCP_CD', 3104), ('DATE', 3105), ('TIME', 3106), ('SEQ_NO', 3107), ('nEXCH', 3108),
  ('MESSAGE', 3109), ('REASON_CD', 3110), ('STATE', 3111),
  ('ChildCID', 3112), ('ChildID', 3113), ('ChildName', 3114), ('EventCID', 3115), ('EventDetail', 3116),
  ('EventCount', 3117), ('Direction', 3118), ('NumOwned', 3119), ('nCHVH', 3120), ('SumDirection', 3121),
  ('LinkedID', 3122);

-- An exception (EXCP) and a message (MESG) of an object, and a child event
-- (CHEV): an event of one of the object's children. Their alert state and
-- priority are the numbers of the state objects ALRS-n and PRI6-n (0: none).
INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('EXCP', 3100, 'Exception', 'ROOT', 0),
  ('MESG', 3101, 'Message', 'ROOT', 0),
  ('CHEV', 3102, 'Child Event', 'ROOT', 0);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('EXCP', 'EXCP_NAME', 'varchar', 32, NULL, 0),
  ('EXCP', 'EXCP_CD', 'varchar', 255, NULL, 0),
  ('EXCP', 'DATE', 'varchar', 10, NULL, 0),
  ('EXCP', 'TIME', 'varchar', 8, NULL, 0),
  ('EXCP', 'SEQ_NO', 'int', 0, '0', 0),
  ('EXCP', 'nEXCH', 'int', 0, '1', 0),
  ('EXCP', 'AlertState', 'ulong', 0, '0', 0),
  ('EXCP', 'Priority', 'ulong', 0, '0', 0),
  ('MESG', 'MESSAGE', 'varchar', 32, NULL, 0),
  ('MESG', 'REASON_CD', 'varchar', 255, NULL, 0),
  ('MESG', 'STATE', 'varchar', 32, NULL, 0),
  ('MESG', 'DATE', 'varchar', 10, NULL, 0),
  ('MESG', 'TIME', 'varchar', 8, NULL, 0),
  ('MESG', 'SEQ_NO', 'int', 0, '0', 0),
  ('MESG', 'AlertState', 'ulong', 0, '0', 0),
  ('MESG', 'Priority', 'ulong', 0, '0', 0),
  ('CHEV', 'ChildCID', 'varchar', 4, NULL, 0),
  ('CHEV', 'ChildID', 'ulong', 0, '0', 0),
  ('CHEV', 'ChildName', 'varchar', 64, NULL, 0),
  ('CHEV', 'EventCID', 'varchar', 4, NULL, 0),
  ('CHEV', 'EventDetail', 'varchar', 255, NULL, 0),
  ('CHEV', 'EventCount', 'int', 0, '0', 0),
  ('CHEV', 'Direction', 'int', 0, '0', 0),
  ('CHEV', 'AlertState', 'ulong', 0, '0', 0),
  ('CHEV', 'Priority', 'ulong', 0, '0', 0),
  ('CHEV', 'NumOwned', 'int', 0, '0', 0),
  ('CHEV', 'nCHVH', 'int', 0, '0', 0),
  ('CHEV', 'SumDirection', 'int', 0, '0', 0),
  ('CHEV', 'LinkedCID', 'varchar', 4, NULL, 0),
  ('CHEV', 'LinkedID', 'ulong', 0, '0', 0),
  -- every managed object lists its own
  ('MNO2', 'Exceptions', 'linkv', 0, 'ATRC:MNO2:EXCP', 0),
  ('MNO2', 'Messages', 'linkv', 0, 'ATRC:MNO2:MESG', 0),
  ('MNO2', 'ChildEvents', 'linkv', 0, 'ATRC:MNO2:CHEV', 0);
INSERT INTO permit(link_type, src, dst) VALUES
  ('ATRC', 'MNO2', 'EXCP'), ('ATRC', 'MNO2', 'MESG'), ('ATRC', 'MNO2', 'CHEV'), ('ATRC', 'MNO2', 'PRMX');

-- The region CICSPA1 has four exceptions: red High, yellow High (twice,
-- one with more occurrences) and an information one (no alert state, a
-- priority); its counts matrix counts them (red High 1, yellow High 2).
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('EXCP', 1, 'DFHAC2206', 'CICS-1', 'ATRC'),
  ('EXCP', 2, 'DFHFC0152', 'CICS-1', 'ATRC'),
  ('EXCP', 3, 'DFHSM0133', 'CICS-1', 'ATRC'),
  ('EXCP', 4, 'DFHPA1927', 'CICS-1', 'ATRC'),
  ('PRMX', 3110, 'Matrix', 'CICS-1', 'ATRC'),
  ('PRST', 3110, 'PropagationSetting', 'PRMX-3110', 'ATRC'),
  ('PRBA', 3110, 'PropagationBucketArray', 'PRST-3110', 'ATRC'),
  ('PRBA', 3111, 'PropagationBucketArray', 'PRST-3110', 'ATRC');
INSERT INTO val(obj, attr, value) VALUES
  ('EXCP-1', 'EXCP_NAME', 'DFHAC2206'), ('EXCP-1', 'EXCP_CD', 'Transaction PAY1 failed with abend ASRA'),
  ('EXCP-1', 'DATE', '2026-12-14'), ('EXCP-1', 'TIME', '08:15:30'), ('EXCP-1', 'SEQ_NO', 101),
  ('EXCP-1', 'nEXCH', 3), ('EXCP-1', 'AlertState', 3), ('EXCP-1', 'Priority', 2),
  ('EXCP-2', 'EXCP_NAME', 'DFHFC0152'), ('EXCP-2', 'EXCP_CD', 'File PAYMAST could not be opened'),
  ('EXCP-2', 'DATE', '2026-12-14'), ('EXCP-2', 'TIME', '08:20:02'), ('EXCP-2', 'SEQ_NO', 102),
  ('EXCP-2', 'nEXCH', 1), ('EXCP-2', 'AlertState', 2), ('EXCP-2', 'Priority', 2),
  ('EXCP-3', 'EXCP_NAME', 'DFHSM0133'), ('EXCP-3', 'EXCP_CD', 'Short on storage below the line'),
  ('EXCP-3', 'DATE', '2026-12-14'), ('EXCP-3', 'TIME', '09:01:44'), ('EXCP-3', 'SEQ_NO', 103),
  ('EXCP-3', 'nEXCH', 7), ('EXCP-3', 'AlertState', 2), ('EXCP-3', 'Priority', 2),
  ('EXCP-4', 'EXCP_NAME', 'DFHPA1927'), ('EXCP-4', 'EXCP_CD', 'System initialisation parameters changed'),
  ('EXCP-4', 'DATE', '2026-12-14'), ('EXCP-4', 'TIME', '07:00:00'), ('EXCP-4', 'SEQ_NO', 100),
  ('EXCP-4', 'nEXCH', 1), ('EXCP-4', 'AlertState', 0), ('EXCP-4', 'Priority', 5),
  ('CICS-1', 'ExceptionMatrix', 'ATRC/CICS-1/PRMX-3110/T'),
  ('PRMX-3110', 'Count', 'ATRC/PRMX-3110/PRST-3110/T'),
  ('PRST-3110', 'Red', 'ATRC/PRST-3110/PRBA-3110/T'),
  ('PRST-3110', 'Yellow', 'ATRC/PRST-3110/PRBA-3111/T'),
  ('PRBA-3110', 'Critical', 0), ('PRBA-3110', 'High', 1), ('PRBA-3110', 'Medium', 0), ('PRBA-3110', 'Low', 0),
  ('PRBA-3111', 'Critical', 0), ('PRBA-3111', 'High', 2), ('PRBA-3111', 'Medium', 0), ('PRBA-3111', 'Low', 0);

-- Messages of the region, for the current-messages page.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('MESG', 1, 'DFHSI1517', 'CICS-1', 'ATRC'),
  ('MESG', 2, 'DFHZC3437', 'CICS-1', 'ATRC');
INSERT INTO val(obj, attr, value) VALUES
  ('MESG-1', 'MESSAGE', 'DFHSI1517'), ('MESG-1', 'REASON_CD', 'Control is being given to CICS'),
  ('MESG-1', 'STATE', 'Active'), ('MESG-1', 'DATE', '2026-12-14'), ('MESG-1', 'TIME', '06:59:58'),
  ('MESG-1', 'SEQ_NO', 1), ('MESG-1', 'AlertState', 1), ('MESG-1', 'Priority', 4),
  ('MESG-2', 'MESSAGE', 'DFHZC3437'), ('MESG-2', 'REASON_CD', 'Node PAYT01 action taken: CLSDST'),
  ('MESG-2', 'STATE', 'Stopped'), ('MESG-2', 'DATE', '2026-12-14'), ('MESG-2', 'TIME', '08:16:10'),
  ('MESG-2', 'SEQ_NO', 2), ('MESG-2', 'AlertState', 3), ('MESG-2', 'Priority', 2);

-- The CICSPlex of that region counts the region's events as child events,
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('CHEV', 1, 'CICSPA1 exceptions', 'CIPX-1', 'ATRC'),
  ('CHEV', 2, 'CICSPA1 messages', 'CIPX-1', 'ATRC'),
  -- and the region counts those of its transaction TA1A
  ('CHEV', 3, 'TA1A exceptions', 'CICS-1', 'ATRC'),
  ('PRMX', 3111, 'Matrix', 'CIPX-1', 'ATRC'),
  ('PRST', 3111, 'PropagationSetting', 'PRMX-3111', 'ATRC'),
  ('PRBA', 3112, 'PropagationBucketArray', 'PRST-3111', 'ATRC'),
  ('PRBA', 3114, 'PropagationBucketArray', 'PRST-3111', 'ATRC');
INSERT INTO val(obj, attr, value) VALUES
  ('CHEV-1', 'ChildCID', 'CICS'), ('CHEV-1', 'ChildID', 1), ('CHEV-1', 'ChildName', 'CICSPA1'),
  ('CHEV-1', 'EventCID', 'EXCP'), ('CHEV-1', 'EventDetail', 'Transaction PAY1 failed with abend ASRA'),
  ('CHEV-1', 'EventCount', 3), ('CHEV-1', 'Direction', 1), ('CHEV-1', 'AlertState', 3), ('CHEV-1', 'Priority', 2),
  ('CHEV-1', 'NumOwned', 0), ('CHEV-1', 'nCHVH', 1), ('CHEV-1', 'SumDirection', 1),
  ('CHEV-1', 'LinkedCID', 'CICS'), ('CHEV-1', 'LinkedID', 1),
  ('CHEV-2', 'ChildCID', 'CICS'), ('CHEV-2', 'ChildID', 1), ('CHEV-2', 'ChildName', 'CICSPA1'),
  ('CHEV-2', 'EventCID', 'MESG'), ('CHEV-2', 'EventDetail', 'Node PAYT01 action taken: CLSDST'),
  ('CHEV-2', 'EventCount', 1), ('CHEV-2', 'Direction', 1), ('CHEV-2', 'AlertState', 2), ('CHEV-2', 'Priority', 3),
  ('CHEV-2', 'NumOwned', 0), ('CHEV-2', 'nCHVH', 1), ('CHEV-2', 'SumDirection', 1),
  ('CHEV-2', 'LinkedCID', 'CICS'), ('CHEV-2', 'LinkedID', 1),
  ('CHEV-3', 'ChildCID', 'TRAN'), ('CHEV-3', 'ChildID', 1), ('CHEV-3', 'ChildName', 'TA1A'),
  ('CHEV-3', 'EventCID', 'EXCP'), ('CHEV-3', 'EventDetail', 'Transaction TA1A ended with abend AEY9'),
  ('CHEV-3', 'EventCount', 2), ('CHEV-3', 'Direction', 1), ('CHEV-3', 'AlertState', 2), ('CHEV-3', 'Priority', 3),
  ('CHEV-3', 'NumOwned', 0), ('CHEV-3', 'nCHVH', 1), ('CHEV-3', 'SumDirection', 1),
  ('CHEV-3', 'LinkedCID', 'TRAN'), ('CHEV-3', 'LinkedID', 1),
  ('CIPX-1', 'ChildEventMatrix', 'ATRC/CIPX-1/PRMX-3111/T'),
  ('PRMX-3111', 'Count', 'ATRC/PRMX-3111/PRST-3111/T'),
  ('PRST-3111', 'Red', 'ATRC/PRST-3111/PRBA-3112/T'),
  ('PRST-3111', 'Yellow', 'ATRC/PRST-3111/PRBA-3114/T'),
  ('PRBA-3112', 'Critical', 0), ('PRBA-3112', 'High', 1), ('PRBA-3112', 'Medium', 0), ('PRBA-3112', 'Low', 0),
  ('PRBA-3114', 'Critical', 0), ('PRBA-3114', 'High', 0), ('PRBA-3114', 'Medium', 1), ('PRBA-3114', 'Low', 0);

-- The priority and alert state an exception type gives its exceptions, as
-- links to their objects (set on the object types' priorities page).
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('EXTY', 'Priority', 'link', 0, NULL, 0),
  ('EXTY', 'AlertState', 'link', 0, NULL, 0);

-- Method ids 3100-3199 are this file's.
INSERT INTO method(id, name, descr) VALUES
  (3100, 'FindChildEvents', 'The child events an object holds');
INSERT INTO bind(cid, method) VALUES ('MNO2', 'FindChildEvents');

-- ============================================================ message descriptions
-- Per class, what a message means for the object that reports it: its
-- description, its source ("System" or "User") and the numbers of its state
-- (STTP), priority (PRI6) and alert state (ALRS; 0 none). Server objects of
-- class MSGD under the root, listed by GetMessageDescriptions.
INSERT INTO attr_name(name, id) VALUES
  ('MsgID', 3130), ('SourceID', 3131), ('ClassCode', 3132), ('MessageDescriptions', 3133);
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('MSGD', 3103, 'Message Description', 'ROOT', 0);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('MSGD', 'MsgID', 'varchar', 32, NULL, 0),
  ('MSGD', 'Desc', 'varchar', 255, NULL, 0),
  ('MSGD', 'SourceID', 'varchar', 8, 'System', 0),
  ('MSGD', 'StateID', 'ulong', 0, '0', 0),
  ('MSGD', 'PriorityID', 'ulong', 0, '0', 0),
  ('MSGD', 'AlertStateID', 'ulong', 0, '0', 0),
  ('MSGD', 'ClassCode', 'varchar', 4, NULL, 0);
INSERT INTO permit(link_type, src, dst) VALUES ('GENC', 'ROOT', 'MSGD');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('MSGD', 1, 'DFHSI1517', 'ROOT-0', 'GENC'),
  ('MSGD', 2, 'DFHZC3437', 'ROOT-0', 'GENC'),
  ('MSGD', 3, 'IRA201E', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('MSGD-1', 'MsgID', 'DFHSI1517'), ('MSGD-1', 'Desc', 'Control given to CICS'), ('MSGD-1', 'SourceID', 'System'),
  ('MSGD-1', 'StateID', 9), ('MSGD-1', 'PriorityID', 3), ('MSGD-1', 'AlertStateID', 1), ('MSGD-1', 'ClassCode', 'CICS'),
  ('MSGD-2', 'MsgID', 'DFHZC3437'), ('MSGD-2', 'Desc', 'Node action taken'), ('MSGD-2', 'SourceID', 'System'),
  ('MSGD-2', 'StateID', 9), ('MSGD-2', 'PriorityID', 2), ('MSGD-2', 'AlertStateID', 3), ('MSGD-2', 'ClassCode', 'CICS'),
  -- the MVS systems' type sheet lists one too
  ('MSGD-3', 'MsgID', 'IRA201E'), ('MSGD-3', 'Desc', 'Auxiliary storage shortage'), ('MSGD-3', 'SourceID', 'System'),
  ('MSGD-3', 'StateID', 1), ('MSGD-3', 'PriorityID', 2), ('MSGD-3', 'AlertStateID', 2), ('MSGD-3', 'ClassCode', 'MVSS');
INSERT INTO method(id, name, descr) VALUES
  (3101, 'GetMessageDescriptions', 'The message descriptions of a class');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetMessageDescriptions', 1, 'cid', 'varchar', 'Class code', '');
INSERT INTO bind(cid, method) VALUES ('ROOT', 'GetMessageDescriptions');

-- The CICS regions and CICSPlexes show their exceptions and child events on
-- pages of their properties sheets, after their general pages.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PAGE', 3100, 'Exceptions', 'ROOT-0', 'GENC'),
  ('PAGE', 3101, 'Child Events', 'ROOT-0', 'GENC');
INSERT INTO val(obj, attr, value) VALUES
  ('PAGE-3100', 'FnName', 'CreatePgExceptions'), ('PAGE-3100', 'DLLName', 'veltrix.exe'),
  ('PAGE-3101', 'FnName', 'CreatePgChildEvents'), ('PAGE-3101', 'DLLName', 'veltrix.exe');
INSERT INTO type_link(cid, name, link_type, src, dst) VALUES
  ('CICS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3100'),
  ('CICS', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3101'),
  ('CIPX', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3100'),
  ('CIPX', 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-3101');

-- The region's own matrix of child events: it counts the one event its
-- Child Events page lists, that of its transaction (yellow, medium), as the
-- CICSPlex's counts its red High and yellow Medium ones.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PRMX', 3112, 'Matrix', 'CICS-1', 'ATRC'),
  ('PRST', 3112, 'PropagationSetting', 'PRMX-3112', 'ATRC'),
  ('PRBA', 3113, 'PropagationBucketArray', 'PRST-3112', 'ATRC');
INSERT INTO val(obj, attr, value) VALUES
  ('CICS-1', 'ChildEventMatrix', 'ATRC/CICS-1/PRMX-3112/T'),
  ('PRMX-3112', 'Count', 'ATRC/PRMX-3112/PRST-3112/T'),
  ('PRST-3112', 'Yellow', 'ATRC/PRST-3112/PRBA-3113/T'),
  ('PRBA-3113', 'Critical', 0), ('PRBA-3113', 'High', 0), ('PRBA-3113', 'Medium', 1), ('PRBA-3113', 'Low', 0);
