-- The batch views from the object menus of the MVS systems: the Batch
-- Management Summary (the system's cycles with the jobs of the chosen one)
-- and the cycle sets, through the console's named commands.
INSERT OR IGNORE INTO menu_version(cid, version) VALUES ('MVSS', 1);

INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (4001, 'MVSS', 'BatchSummary', 4001, '&Batch Management Summary...', NULL, 'OnViewBatchSchedule', NULL, 16),
  (4002, 'MVSS', 'BatchCycleSets', 4002, 'Batch C&ycle Sets...', NULL, 'OnViewBatchSchedules', NULL, 16);
