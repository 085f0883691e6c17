-- Object menu items of every kind, each on the classes whose objects can
-- carry it out: the status views through the console's named commands on
-- the classes that have the views' methods, the demo methods in results
-- views, the demo control in a dialog, the hyper views, Move To and the
-- object types. Item ids 2451 to 2499.
INSERT OR IGNORE INTO menu_version(cid, version) VALUES
  ('MVSS', 1), ('CIPX', 1), ('CICS', 1), ('MCAT', 1), ('SYLV', 1), ('DSN', 1);

INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  -- flags 0x800: a hyper view, the action its tree method
  (146, 'ROOT', 'HyperView', 2451, '&Hyper View', NULL, 'GetDescendents', NULL, 2048),
  (147, 'ROOT', 'DependencyView', 2452, 'Dependen&cies', NULL, 'GetDependencies', NULL, 2048),
  -- the types the object may be moved under (left out without the right,
  -- and when there is none)
  (165, 'ROOT', 'MoveTo', 2453, 'Mo&ve To', NULL, NULL, 'object_modify', 8),
  (166, 'ROOT', 'MoveToTypes', 2479, NULL, 'MoveTo', 'AddParentObjTypes', NULL, 32),
  (167, 'ROOT', 'EditObjectTypes', 2454, 'Object &Types...', NULL, 'OnEditObjectTypes',
       'objTypePropgSettings_modify', 16);

-- MVS systems: every status view they have the method of, and in the Demos
-- submenu the demo methods in results views (0x200 a form, 0x10000 text),
-- the demo control in a dialog (flags 4) and the demo web and control views
-- (39-web.sql). Within a popup each item has a letter of its own, those of
-- the items every object has included.
INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (4010, 'MVSS', 'StatusViews', 2455, 'Stat&us Views', NULL, NULL, NULL, 8),
  (4011, 'MVSS', 'CICSStatusSummary', 2456, '&CICS Status Summary...', 'StatusViews', 'OnViewCICSStatusSummary',
       NULL, 16),
  (4012, 'MVSS', 'CICSFileStatus', 2457, 'CIC&S / File Status...', 'StatusViews', 'OnViewCICSFileStatus', NULL, 16),
  (4013, 'MVSS', 'CICSTranStatus', 2458, 'CICS / Tra&nsaction Status...', 'StatusViews', 'OnViewCICSTranStatus',
       NULL, 16),
  (4014, 'MVSS', 'FileStatus', 2459, '&File Status...', 'StatusViews', 'OnViewFileStatus', NULL, 16),
  (4015, 'MVSS', 'DatasetStatus', 2460, '&Dataset Status...', 'StatusViews', 'OnViewDatasetStatus', NULL, 16),
  (4016, 'MVSS', 'LogVolDatasetStatus', 2461, '&Logical Volume / Dataset Status...', 'StatusViews',
       'OnViewLogVolDatasetStatus', NULL, 16),
  (4017, 'MVSS', 'CatalogStatus', 2462, 'Catalog / Dataset Stat&us...', 'StatusViews', 'OnViewCatalogueStatus',
       NULL, 16),
  (4018, 'MVSS', 'AddressSpaces', 2463, 'MVS &Address Spaces...', 'StatusViews', 'OnViewMVSAddressSpaces', NULL, 16),
  (4019, 'MVSS', 'ResourceTypeMap', 2464, 'Automation &Resource Type Map...', 'StatusViews',
       'OnViewAutomationResourceTypeMap', NULL, 16),
  (4020, 'MVSS', 'DemoMethods', 2465, 'Demo&s', NULL, NULL, NULL, 8),
  (4021, 'MVSS', 'DemoParameterTypes', 2466, '&Parameter Types...', 'DemoMethods',
       'DemoParameterTypes Count=2 Name="%name%"', NULL, 512),
  (4022, 'MVSS', 'DemoTwoTables', 2467, '&Two Tables...', 'DemoMethods', 'DemoTwoTables', NULL, 512),
  (4023, 'MVSS', 'DemoObjectRows', 2468, '&Objects as Text...', 'DemoMethods', 'DemoObjectRows', NULL, 65536),
  (4024, 'MVSS', 'DemoSlow', 2469, '&Slow Method as Text...', 'DemoMethods', 'DemoSlow Seconds=3', NULL, 65536),
  (4026, 'MVSS', 'DemoObjectRowsForm', 2480, 'O&bjects...', 'DemoMethods', 'DemoObjectRows', NULL, 512),
  (4025, 'MVSS', 'DemoControlDialog', 2470, 'Demo Control &Dialog...', 'DemoMethods', 'Veltrix.DemoView Shown for %name%',
       NULL, 4);

-- CICSPlexes, CICS regions, catalogs, logical volumes and datasets: the
-- status views of their methods.
INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (4030, 'CIPX', 'CICSStatusSummary', 2471, 'CICS Status S&ummary...', NULL, 'OnViewCICSStatusSummary', NULL, 16),
  (4031, 'CIPX', 'CICSFileStatus', 2472, 'CICS / &File Status...', NULL, 'OnViewCICSFileStatus', NULL, 16),
  (4032, 'CIPX', 'CICSTranStatus', 2473, 'CICS / Transaction &Status...', NULL, 'OnViewCICSTranStatus', NULL, 16),
  (4040, 'CICS', 'FileStatus', 2474, '&File Status...', NULL, 'OnViewFileStatus', NULL, 16),
  (4041, 'CICS', 'TransactionStatus', 2475, 'Transaction &Status...', NULL, 'OnViewTransactionStatus', NULL, 16),
  (4050, 'MCAT', 'DatasetStatus', 2476, 'Dataset &Status...', NULL, 'OnViewDatasetStatus', NULL, 16),
  (4060, 'SYLV', 'DatasetStatus', 2477, 'Dataset &Status...', NULL, 'OnViewDatasetStatus', NULL, 16),
  (4070, 'DSN', 'DatasetDependencies', 2478, 'Dataset Dependencie&s...', NULL, 'OnViewDatasetDependencies', NULL, 16);
