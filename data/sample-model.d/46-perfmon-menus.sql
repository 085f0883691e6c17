-- The connection of a performance monitor, from the menus of the monitors
-- (OMEG) and of the resources that log in to one (OMGR): each item runs
-- "SendMVSOmegamonConnect" with its action (1 connect, 2 disconnect, 3
-- recycle); the console offers them only while the monitor or resource is
-- ready for it. Item ids 2530 to 2539.
INSERT OR IGNORE INTO menu_version(cid, version) VALUES ('OMEG', 1), ('OMGR', 1);

INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (4600, 'OMEG', 'PerfMon', 2530, 'Per&formance Monitor', NULL, NULL, NULL, 8),
  (4601, 'OMEG', 'Pavis/390_PerfMonConnect', 2531, '&Connect', 'PerfMon', 'SendMVSOmegamonConnect action=1',
       'ftp_settings_modify', 4096 + 64),
  (4602, 'OMEG', 'Pavis/390_PerfMonDisconnect', 2532, '&Disconnect', 'PerfMon', 'SendMVSOmegamonConnect action=2',
       'ftp_settings_modify', 4096 + 64),
  (4603, 'OMEG', 'Pavis/390_PerfMonRecycle', 2533, '&Recycle', 'PerfMon', 'SendMVSOmegamonConnect action=3',
       'ftp_settings_modify', 4096 + 64),
  (4610, 'OMGR', 'PerfMon', 2534, 'Per&formance Monitor', NULL, NULL, NULL, 8),
  (4611, 'OMGR', 'Pavis/390_PerfMonConnect', 2535, '&Connect', 'PerfMon', 'SendMVSOmegamonConnect action=1',
       'ftp_settings_modify', 4096 + 64),
  (4612, 'OMGR', 'Pavis/390_PerfMonDisconnect', 2536, '&Disconnect', 'PerfMon', 'SendMVSOmegamonConnect action=2',
       'ftp_settings_modify', 4096 + 64),
  (4613, 'OMGR', 'Pavis/390_PerfMonRecycle', 2537, '&Recycle', 'PerfMon', 'SendMVSOmegamonConnect action=3',
       'ftp_settings_modify', 4096 + 64);
