-- Status views: what the console's status lists read of the files of the
-- CICS regions (registration for monitoring, last update, staleness), the
-- methods that list them, and the view-only fields the lists show.
--
-- Attribute ids 2600-2699 and method ids 2600-2699 are this file's.

INSERT INTO attr_name(name, id) VALUES
  ('DISCOVERY_IND', 2600), ('LastUpdateTime', 2601), ('Stale', 2602), ('Path', 2603), ('Dataset', 2604),
  -- shown by the status lists only, never stored on an object
  ('checked', 2610), ('priority', 2611), ('RegistrationStatus', 2612);

-- A file is registered for monitoring ("MON") or found by discovery and
-- not monitored ("AUTO").
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('FILE', 'DISCOVERY_IND', 'varchar', 8, 'AUTO', 0),
  ('FILE', 'LastUpdateTime', 'datetime', 0, NULL, 0),
  ('FILE', 'Stale', 'byte', 0, '0', 0);

-- The columns a status list adds of its own: declared on the class, so that
-- the names have ids, and never values of an object.
INSERT INTO static(cid, name, type, length, defval) VALUES
  ('FILE', 'Dataset', 'varchar', 44, NULL),
  ('FILE', 'Path', 'varchar', 254, NULL),
  ('FILE', 'checked', 'byte', 0, NULL),
  ('FILE', 'priority', 'varchar', 32, NULL),
  ('FILE', 'RegistrationStatus', 'varchar', 32, NULL);

INSERT INTO method(id, name, descr) VALUES
  (2601, 'FindFiles', 'The CICS files of a region or of the regions of a system');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  -- over f._Open, f._Enabled, f._PriorityID, f._DISCOVERY_IND and f.name
  ('FindFiles', 1, 'where', 'varchar', 'Filter of the files', '');
INSERT INTO bind(cid, method) VALUES ('CICS', 'FindFiles'), ('MVSS', 'FindFiles');

-- The files in every state: open and closed, enabled and disabled,
-- registered and not, each priority, stale and fresh.
INSERT INTO val(obj, attr, value)
  SELECT 'FILE-' || obj_no, 'DISCOVERY_IND', CASE WHEN obj_no % 3 = 1 THEN 'MON' ELSE 'AUTO' END
    FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'EnableStatus', CASE WHEN obj_no % 5 = 2 THEN 'DIS' ELSE 'ENA' END
    FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'Priority', 'GENC/STCR-1/OPRI-' || (1 + obj_no % 5) || '/T/Priority'
    FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'Stale', CASE WHEN obj_no % 4 = 1 THEN 1 ELSE 0 END
    FROM objects WHERE cid = 'FILE'
  UNION ALL SELECT 'FILE-' || obj_no, 'LastUpdateTime',
                   systime('2026-03-' || printf('%02d', 1 + obj_no % 28) || ' ' || printf('%02d', obj_no % 24)
                           || ':15:30')
    FROM objects WHERE cid = 'FILE';
