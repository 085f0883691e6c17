-- Notes: when the sample notes were written ("Date" a day number, "Time"
-- seconds since 1970, as the server stamps new notes).
INSERT INTO val(obj, attr, value) VALUES
  ('NOTE-1', 'Date', 2461389), ('NOTE-1', 'Time', 1797234120),
  ('NOTE-2', 'Date', 2461389), ('NOTE-2', 'Time', 1797238800),
  ('NOTE-3', 'Date', 2461386), ('NOTE-3', 'Time', 1796976000),
  ('NOTE-4', 'Date', 2461380), ('NOTE-4', 'Time', 1796459400);

-- The note and recipient-list commands of the object menus.
INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (41, 'ROOT', 'InsertNote', 3201, '&Insert Note...', NULL, 'OnInsertNote', 'notes_create', 16),
  (42, 'ROOT', 'ViewNotes', 3202, 'View N&otes...', NULL, 'OnViewNotes', 'notes_view', 16),
  (43, 'LOB', 'RecipientList', 3203, 'Recipient &List...', NULL, 'OnRecipientList', 'recipientList_view', 16);

-- "GetEventHistory": the changes of state of an object and the objects
-- below it, in a period (the time periods are "GENC/STCR-1/TIMP"), with
-- the names of its result columns (view-only fields, never stored on an
-- object).
INSERT INTO attr_name(name, id) VALUES
  ('eventStatus', 3210), ('owned', 3211), ('srctime', 3212), ('event_cid', 3213), ('eventName', 3214),
  ('eventDetail', 3215), ('eventStateID', 3216), ('seqno', 3217), ('event_id', 3218), ('job_id', 3219),
  ('ctime', 3220), ('alertStateID', 3221), ('priorityID', 3222);
-- The consoles learn attribute names from the classes: an event class, of
-- which there are no objects, carries them.
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('EVNT', 3202, 'Event', 'ROOT', 0);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('EVNT', 'eventStatus', 'byte', 0, '0', 0), ('EVNT', 'alertStateID', 'int', 0, '0', 0),
  ('EVNT', 'owned', 'byte', 0, '0', 0), ('EVNT', 'srctime', 'datetime', 0, NULL, 0),
  ('EVNT', 'event_cid', 'varchar', 4, NULL, 0), ('EVNT', 'eventName', 'varchar', 64, NULL, 0),
  ('EVNT', 'eventDetail', 'varchar', 255, NULL, 0), ('EVNT', 'eventStateID', 'int', 0, '0', 0),
  ('EVNT', 'seqno', 'varchar', 32, NULL, 0), ('EVNT', 'priorityID', 'int', 0, '0', 0),
  ('EVNT', 'event_id', 'int', 0, '0', 0), ('EVNT', 'job_id', 'int', 0, '0', 0),
  ('EVNT', 'ctime', 'datetime', 0, NULL, 0);
INSERT INTO method(id, name, descr) VALUES (3201, 'GetEventHistory', 'The events of an object and its descendants');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetEventHistory', 1, 'MinDateTime', 'varchar', 'Earliest time (YYYY-MM-DD hh:mm:ss), empty for none', ''),
  ('GetEventHistory', 2, 'MaxDateTime', 'varchar', 'Latest time (YYYY-MM-DD hh:mm:ss), empty for none', ''),
  -- a history longer than the server sends at once is offered by its
  -- number of events and a handle first; the second call passes rowLimit
  -- with that handle (rowLimit 0 gives it back)
  ('GetEventHistory', 3, 'rowLimit', 'int', 'Most events wanted', '0'),
  ('GetEventHistory', 4, 'handle', 'int', 'Handle of a long history', '0'),
  ('GetEventHistory', 5, 'matchCount', 'int', 'Events found', '0');
INSERT INTO bind(cid, method) VALUES ('ROOT', 'GetEventHistory');
-- unixhost1 went down and up again every hour for twelve and a half days
-- in November: a history longer than the demo's server sends at once.
INSERT INTO history(obj, srctime, current_state, desired_state, alert_state)
  WITH RECURSIVE flap(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM flap WHERE n < 299)
  SELECT 'UNXH-1', strftime('%Y-%m-%d %H:%M:%S', '2026-11-01 00:00:00', '+' || n || ' hours'),
         CASE n % 2 WHEN 0 THEN 58 ELSE 57 END, 57, CASE n % 2 WHEN 0 THEN 3 ELSE 1 END FROM flap;
-- A short history of each other kind of object the lines of business hold:
-- the MVS systems (restarted on the last day of 2025, before every other
-- change of the sample), the CICS regions and their CICSPlex, datasets,
-- hosts, an SMS site and machine, a subnet. The SMS site and machine and the subnet have no states
-- of their own; their changes are told by the hosts' "Up" and "Down".
INSERT INTO history(obj, srctime, current_state, desired_state, alert_state) VALUES
  ('MVSS-1', '2025-12-31 20:00:00', 2, 1, 3), ('MVSS-1', '2025-12-31 20:40:00', 1, 1, 1),
  ('MVSS-2', '2025-12-31 21:00:00', 2, 1, 3), ('MVSS-2', '2025-12-31 21:45:00', 1, 1, 1),
  ('CIPX-1', '2026-03-14 05:55:00', 22, 21, 2), ('CIPX-1', '2026-03-14 06:00:00', 21, 21, 1),
  ('CICS-1', '2026-03-14 06:00:00', 11, 9, 1), ('CICS-1', '2026-03-14 06:02:00', 9, 9, 1),
  ('CICS-2', '2026-03-14 06:01:00', 11, 9, 1), ('CICS-2', '2026-03-14 06:04:00', 9, 9, 1),
  ('CICS-2', '2026-03-15 13:20:00', 12, 9, 2), ('CICS-2', '2026-03-15 13:25:00', 9, 9, 1),
  ('CICS-3', '2026-03-14 06:03:00', 9, 9, 1), ('CICS-3', '2026-03-15 10:42:00', 12, 9, 3),
  ('DSN-11', '2026-03-14 02:00:00', 25, 24, 2), ('DSN-11', '2026-03-14 02:40:00', 24, 24, 1),
  ('DSN-27', '2026-03-13 23:10:00', 26, 24, 2), ('DSN-27', '2026-03-14 00:05:00', 24, 24, 1),
  ('WNTH-3', '2026-03-14 01:00:00', 62, 61, 3), ('WNTH-3', '2026-03-14 01:12:00', 61, 61, 1),
  ('UNXH-3', '2026-03-14 04:30:00', 59, 57, 2), ('UNXH-3', '2026-03-14 04:35:00', 57, 57, 1),
  ('SMSS-2', '2026-03-14 07:00:00', 62, 61, 2), ('SMSS-2', '2026-03-14 07:30:00', 61, 61, 1),
  ('SMSM-1', '2026-03-14 08:15:00', 62, 61, 3), ('SMSM-1', '2026-03-14 08:20:00', 61, 61, 1),
  ('IPSN-1', '2026-03-14 03:00:00', 62, 61, 2), ('IPSN-1', '2026-03-14 03:05:00', 61, 61, 1);
