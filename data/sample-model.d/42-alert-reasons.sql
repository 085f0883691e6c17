-- Why the demo's red and yellow objects are red or yellow: each carries the
-- exceptions or messages that explain its state (alert state 3 red, 2
-- yellow; priorities are PRI6 numbers), and every class with such an
-- object lists them on its exceptions and current-messages pages. The CICS
-- files of the regions CICSPA1 and CICSPB1 show below their regions, one
-- of each unavailable, as the regions' counts say.
--
-- Exceptions and messages from 4200 are this file's.

INSERT INTO obj(cid, no, name, parent, link)
  WITH e(no, name, owner) AS (VALUES
    (4200, 'IRA200E', 'MVSS-2'), (4201, 'IEA404A', 'MVSS-2'),
    (4202, 'IRA201E', 'MVSS-1'),
    (4203, 'ABEND', 'BTCY-3'), (4204, 'ABEND', 'BCJ-15'), (4205, 'LATE', 'BCYS-2'),
    (4206, 'RC8', 'BATC-6'),
    (4207, 'DFHAC2008', 'TRAN-24'), (4208, 'DFHSM0131', 'CICS-3'), (4209, 'DFHSM0133', 'CICS-2'),
    (4210, 'VXIO-ERR', 'VSD-6'), (4211, 'PLEX-DETACHED', 'VPLX-3'), (4212, 'VOL-DEGRADED', 'VVOL-3'),
    (4213, 'DG-DEGRADED', 'VDG-2'), (4214, 'DG-DEGRADED', 'UNXH-2'), (4215, 'CPU-HIGH', 'UNXH-1'),
    (4216, 'IEC331I', 'MCAT-3'), (4217, 'IEC331I', 'MCAT-4'), (4218, 'IDC3009I', 'MCAT-2'),
    (4219, 'ARC1001I', 'DSN-16'),
    (4220, 'IEC161I', 'DSN-20'), (4221, 'IEC161I', 'DSN-25'), (4222, 'IEC161I', 'DSN-30'),
    (4223, 'IEC070I', 'DSN-19'), (4224, 'IEC070I', 'DSN-22'), (4225, 'IEC070I', 'DSN-28'),
    (4226, 'IEC070I', 'DSN-31'),
    (4227, 'IEE793I', 'SYLV-8'), (4228, 'IEE793I', 'SYLV-12'),
    (4229, 'LINK-UTIL', 'IPSN-2'), (4230, 'IF-DOWN', 'IPSG-4'))
  SELECT 'EXCP', no, name, owner, 'ATRC' FROM e;
INSERT INTO val(obj, attr, value)
  WITH e(no, name, text, alert, prio, at, seq, n) AS (VALUES
    (4200, 'IRA200E', 'Auxiliary storage shortage', 3, 2, '09:12:05', 200, 2),
    (4201, 'IEA404A', 'Severe WTO buffer shortage: 100% full', 3, 1, '09:14:40', 201, 1),
    (4202, 'IRA201E', 'Auxiliary storage 70% full', 2, 3, '08:55:00', 202, 1),
    (4203, 'ABEND', 'Job TRDS30 ended with return code 12', 3, 1, '18:52:10', 203, 1),
    (4204, 'ABEND', 'Step SETTLE ended with return code 12', 3, 1, '18:52:10', 204, 1),
    (4205, 'LATE', 'Cycle TRADING SETTLEMENT failed; the set is late', 3, 2, '18:52:30', 205, 1),
    (4206, 'RC8', 'Job BEXTRACT ended with return code 8', 2, 3, '03:15:00', 206, 2),
    (4207, 'DFHAC2008', 'Transaction TB1D disabled after repeated abends', 3, 2, '09:20:11', 207, 4),
    (4208, 'DFHSM0131', 'Short on storage above the line; region stopping', 3, 2, '09:21:00', 208, 3),
    (4209, 'DFHSM0133', 'Short on storage below the line', 2, 3, '09:05:17', 209, 2),
    (4210, 'VXIO-ERR', 'I/O errors on sub-disk disk3-02', 3, 2, '04:10:00', 210, 6),
    (4211, 'PLEX-DETACHED', 'Plex vol01-01 detached after I/O errors on disk3-02', 3, 2, '04:10:05', 211, 1),
    (4212, 'VOL-DEGRADED', 'Volume vol01 runs without its plex vol01-01', 3, 2, '04:10:05', 212, 1),
    (4213, 'DG-DEGRADED', 'Disk group datadg: volume vol01 degraded', 3, 2, '04:10:06', 213, 1),
    (4214, 'DG-DEGRADED', 'Disk group datadg of this host is degraded', 3, 2, '04:10:06', 214, 1),
    (4215, 'CPU-HIGH', 'CPU above 90% for 15 minutes', 2, 3, '10:02:00', 215, 3),
    (4216, 'IEC331I', 'Catalog CATALOG.SYSB.MASTER could not be opened', 3, 2, '07:45:00', 216, 1),
    (4217, 'IEC331I', 'Catalog CATALOG.SYSB.USER could not be opened', 3, 2, '07:45:02', 217, 1),
    (4218, 'IDC3009I', 'Catalog CATALOG.SYSA.USER is 90% full', 2, 3, '06:30:00', 218, 1),
    (4219, 'ARC1001I', 'Dataset PAY.SYSA.BACKUP.G0001V00 migrated while in use', 2, 4, '05:00:00', 219, 1),
    (4220, 'IEC161I', 'Dataset could not be opened: catalog not available', 3, 2, '07:46:00', 220, 1),
    (4221, 'IEC161I', 'Dataset could not be opened: catalog not available', 3, 2, '07:46:10', 221, 1),
    (4222, 'IEC161I', 'Dataset could not be opened: catalog not available', 3, 2, '07:46:20', 222, 1),
    (4223, 'IEC070I', 'Dataset nearly out of extents', 2, 3, '06:10:00', 223, 1),
    (4224, 'IEC070I', 'Dataset nearly out of extents', 2, 3, '06:11:00', 224, 1),
    (4225, 'IEC070I', 'Dataset nearly out of extents', 2, 3, '06:12:00', 225, 1),
    (4226, 'IEC070I', 'Dataset nearly out of extents', 2, 3, '06:13:00', 226, 1),
    (4227, 'IEE793I', 'Volume PRDB02 is offline', 3, 2, '07:40:00', 227, 1),
    (4228, 'IEE793I', 'Volume PRDB06 is offline', 3, 2, '07:40:30', 228, 1),
    (4229, 'LINK-UTIL', 'Branch WAN link above 80% utilisation', 2, 3, '11:00:00', 229, 5),
    (4230, 'IF-DOWN', 'Two interfaces of the branch LAN are down', 2, 3, '11:01:00', 230, 1)),
  f(no, attr, value) AS (
    SELECT no, 'EXCP_NAME', name FROM e UNION ALL SELECT no, 'EXCP_CD', text FROM e
    UNION ALL SELECT no, 'DATE', '2026-12-14' FROM e UNION ALL SELECT no, 'TIME', at FROM e
    UNION ALL SELECT no, 'SEQ_NO', seq FROM e UNION ALL SELECT no, 'nEXCH', n FROM e
    UNION ALL SELECT no, 'AlertState', alert FROM e UNION ALL SELECT no, 'Priority', prio FROM e)
  SELECT 'EXCP-' || no, attr, value FROM f;

-- Every object of a class that has such exceptions counts its own, red and
-- yellow by priority, in a matrix of its own, as the server gives every
-- managed object one when it is made: its exceptions page shows the counts,
-- and the exceptions raised later (the change driver's) in its list.
-- Matrices, settings and bucket arrays from 4200 are this file's.
-- (The loader takes no tables of a file's own, so both statements name the
-- owners alike; each takes them whole before it writes.)
INSERT INTO obj(cid, no, name, parent, link)
  WITH owner(ref, no, cls, k) AS MATERIALIZED (
    SELECT o.cid || '-' || o.obj_no AS ref, o.obj_no AS no, o.cls_no AS cls,
           row_number() OVER (ORDER BY o.cid || '-' || o.obj_no) - 1 AS k
      FROM objects o
     WHERE o.cid IN (SELECT s.cid FROM links l
                       JOIN objects s ON s.obj_no = l.src_no AND s.cls_no = l.src_cls
                       JOIN objects e ON e.obj_no = l.dst_no AND e.cls_no = l.dst_cls
                      WHERE l.link_type = 'ATRC' AND e.cid = 'EXCP' AND e.obj_no >= 4200)
       AND NOT EXISTS (SELECT 1 FROM attr_values a WHERE a.obj_no = o.obj_no AND a.cls_no = o.cls_no
                          AND a.attr_id = (SELECT id FROM attr_name WHERE name = 'ExceptionMatrix')))
  SELECT 'PRMX', 4200 + k, 'Matrix', ref, 'ATRC' FROM owner
  UNION ALL SELECT 'PRST', 4200 + k, 'PropagationSetting', 'PRMX-' || (4200 + k), 'ATRC' FROM owner
  UNION ALL SELECT 'PRBA', 4200 + 2 * k, 'PropagationBucketArray', 'PRST-' || (4200 + k), 'ATRC' FROM owner
  UNION ALL SELECT 'PRBA', 4201 + 2 * k, 'PropagationBucketArray', 'PRST-' || (4200 + k), 'ATRC' FROM owner;
INSERT INTO val(obj, attr, value)
  WITH owner(ref, no, cls, k) AS MATERIALIZED (
    SELECT o.cid || '-' || o.obj_no AS ref, o.obj_no AS no, o.cls_no AS cls,
           row_number() OVER (ORDER BY o.cid || '-' || o.obj_no) - 1 AS k
      FROM objects o
     WHERE o.cid IN (SELECT s.cid FROM links l
                       JOIN objects s ON s.obj_no = l.src_no AND s.cls_no = l.src_cls
                       JOIN objects e ON e.obj_no = l.dst_no AND e.cls_no = l.dst_cls
                      WHERE l.link_type = 'ATRC' AND e.cid = 'EXCP' AND e.obj_no >= 4200)
       AND NOT EXISTS (SELECT 1 FROM attr_values a WHERE a.obj_no = o.obj_no AND a.cls_no = o.cls_no
                          AND a.attr_id = (SELECT id FROM attr_name WHERE name = 'ExceptionMatrix'))),
  bucket(level, offset, alert) AS (VALUES ('Red', 0, 3), ('Yellow', 1, 2)),
  prio(name, no) AS (VALUES ('Critical', 1), ('High', 2), ('Medium', 3), ('Low', 4)),
  excp(owner_no, owner_cls, alert, prio) AS (
    SELECT l.src_no, l.src_cls,
           (SELECT value FROM attr_values a WHERE a.obj_no = e.obj_no AND a.cls_no = e.cls_no
               AND a.attr_id = (SELECT id FROM attr_name WHERE name = 'AlertState')),
           (SELECT value FROM attr_values a WHERE a.obj_no = e.obj_no AND a.cls_no = e.cls_no
               AND a.attr_id = (SELECT id FROM attr_name WHERE name = 'Priority'))
      FROM links l JOIN objects e ON e.obj_no = l.dst_no AND e.cls_no = l.dst_cls
     WHERE l.link_type = 'ATRC' AND e.cid = 'EXCP')
  SELECT ref, 'ExceptionMatrix', 'ATRC/' || ref || '/PRMX-' || (4200 + k) || '/T' FROM owner
  UNION ALL SELECT 'PRMX-' || (4200 + k), 'Count', 'ATRC/PRMX-' || (4200 + k) || '/PRST-' || (4200 + k) || '/T' FROM owner
  UNION ALL SELECT 'PRST-' || (4200 + k), b.level,
                   'ATRC/PRST-' || (4200 + k) || '/PRBA-' || (4200 + 2 * k + b.offset) || '/T' FROM owner, bucket b
  UNION ALL SELECT 'PRBA-' || (4200 + 2 * o.k + b.offset), p.name,
                   (SELECT count(*) FROM excp x WHERE x.owner_no = o.no AND x.owner_cls = o.cls
                       AND x.alert = b.alert AND x.prio = p.no)
              FROM owner o, bucket b, prio p;

-- State messages beside the exceptions, for the current-messages pages.
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('MESG', 4200, 'IEA404A', 'MVSS-2', 'ATRC'),
  ('MESG', 4201, 'IRA201E', 'MVSS-1', 'ATRC'),
  ('MESG', 4202, 'DFHSI1572', 'CICS-3', 'ATRC'),
  ('MESG', 4203, 'VXVM-DETACH', 'VDG-2', 'ATRC'),
  ('MESG', 4204, 'HASP395', 'BTCY-3', 'ATRC');
INSERT INTO val(obj, attr, value)
  WITH m(no, name, text, state, alert, prio, at, seq) AS (VALUES
    (4200, 'IEA404A', 'Severe WTO buffer shortage: 100% full', 'Active', 3, 1, '09:14:40', 300),
    (4201, 'IRA201E', 'Auxiliary storage 70% full', 'Active', 2, 3, '08:55:00', 301),
    (4202, 'DFHSI1572', 'Region CICSPB1 is being shut down', 'Stopped', 3, 2, '09:21:05', 302),
    (4203, 'VXVM-DETACH', 'Plex vol01-01 of volume vol01 detached', 'Stopped', 3, 2, '04:10:05', 303),
    (4204, 'HASP395', 'TRDS30 ENDED - RC=0012', 'Stopped', 3, 1, '18:52:10', 304)),
  f(no, attr, value) AS (
    SELECT no, 'MESSAGE', name FROM m UNION ALL SELECT no, 'REASON_CD', text FROM m
    UNION ALL SELECT no, 'STATE', state FROM m UNION ALL SELECT no, 'DATE', '2026-12-14' FROM m
    UNION ALL SELECT no, 'TIME', at FROM m UNION ALL SELECT no, 'SEQ_NO', seq FROM m
    UNION ALL SELECT no, 'AlertState', alert FROM m UNION ALL SELECT no, 'Priority', prio FROM m)
  SELECT 'MESG-' || no, attr, value FROM f;

-- The exceptions and current-messages pages of every class that has an
-- object with exceptions or messages.
-- (Pages from PAGE-4190 on come after the general page of every class.)
INSERT INTO type_link(cid, name, link_type, src, dst)
  WITH owner(cid) AS (
    SELECT DISTINCT s.cid FROM links l
      JOIN objects s ON s.obj_no = l.src_no AND s.cls_no = l.src_cls
      JOIN objects d ON d.obj_no = l.dst_no AND d.cls_no = l.dst_cls
     WHERE l.link_type = 'ATRC' AND d.cid IN ('EXCP', 'MESG')),
  page(no, fn) AS (VALUES (4190, 'CreatePgExceptions'), (4191, 'CreatePgDefineMsgs')),
  listed(cid, fn) AS (
    SELECT t.cid, v.value FROM objtype_links t
      JOIN attr_values v ON v.obj_no = t.dst_no AND v.cls_no = t.dst_cls
     WHERE t.attr_id = (SELECT id FROM attr_name WHERE name = 'AttributePages')
       AND v.attr_id = (SELECT id FROM attr_name WHERE name = 'FnName'))
  SELECT o.cid, 'AttributePages', 'APGS', 'ROOT-0', 'PAGE-' || p.no FROM owner o, page p
   WHERE NOT EXISTS (SELECT 1 FROM listed l WHERE l.cid = o.cid AND l.fn = p.fn)
   ORDER BY o.cid, p.no;

-- ---------------------------------------------------------------- CICS files
-- The files of CICSPA1 and CICSPB1 show below their regions (one of each
-- is disabled: the one file the region counts as unavailable).
INSERT INTO link(type, src, dst, flags) VALUES
  ('FILC', 'CICS-1', 'FILE-1', 3), ('FILC', 'CICS-1', 'FILE-2', 3), ('FILC', 'CICS-1', 'FILE-3', 3),
  ('FILC', 'CICS-1', 'FILE-4', 3),
  ('FILC', 'CICS-3', 'FILE-9', 3), ('FILC', 'CICS-3', 'FILE-10', 3), ('FILC', 'CICS-3', 'FILE-11', 3),
  ('FILC', 'CICS-3', 'FILE-12', 3);
