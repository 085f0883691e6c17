-- Notes: when the sample notes were written ("Date" a day number, "Time"
-- seconds since 1970, as the server stamps new notes).
INSERT INTO val(obj, attr, value) VALUES
  ('NOTE-1', 'Date', 2461389), ('NOTE-1', 'Time', 1797234120),
  ('NOTE-2', 'Date', 2461389), ('NOTE-2', 'Time', 1797238800),
  ('NOTE-3', 'Date', 2461386), ('NOTE-3', 'Time', 1796976000),
  ('NOTE-4', 'Date', 2461380), ('NOTE-4', 'Time', 1796459400);

-- The note and recipient-list commands of the object menus.
INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (41, 'ROOT', 'InsertNote', 3201, 'Insert &Note...', NULL, 'OnInsertNote', 'notes_create', 16),
  (42, 'ROOT', 'ViewNotes', 3202, 'View No&tes...', NULL, 'OnViewNotes', 'notes_view', 16),
  (43, 'LOB', 'RecipientList', 3203, '&Recipient List...', NULL, 'OnRecipientList', 'recipientList_view', 16);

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
