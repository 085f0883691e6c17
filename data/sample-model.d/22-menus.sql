-- The object menus of the stand-in server ("GetMenuItems") and the demo
-- methods that menu items run.
--
-- menu_item (a table of the store) holds the rows of the menu table, one per item, by class: an
-- object gets the rows of its class and of the classes it is a kind of, in
-- the order of seq. menu_version holds each class's menu version; an
-- object's menu version is the highest of its classes' (raise it to make
-- the consoles read the menu again). Columns as the console reads them:
--   text0, num1, num4, num9   kept by the console, not used
--   name      item name; submenus are found by it
--   item_id   0 to 4095; the console's command is 0x9000 + item_id
--   label     menu text ("\t" before a key name)
--   parent    the name of the submenu the item goes into; NULL: top level
--   action    program command line, URL, method text or named command
--   permission the right the item needs; NULL: none
--   flags     1 separator, 2 start program, 4 ActiveX dialog, 8 submenu,
--             0x10 named command, 0x20 named builder, 0x40 greyed (not
--             left out) without the right, 0x100 web view, 0x200 method
--             results form, 0x400 ActiveX view, 0x800 hyper view, 0x1000
--             method run (the status bar says so, nothing else shows),
--             0x2000 kept greyed when the program is missing, 0x4000 graph
--             view, 0x8000 not in the context menu, 0x10000 method results
--             text
-- A line-of-business entry offers its own class's rows and those of the
-- object it stands for.

INSERT INTO menu_version(cid, version) VALUES ('ROOT', 1), ('LOB', 1);

INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (10, 'ROOT', 'Properties', 1, '&Properties...\tAlt+Enter', NULL, 'OnProperties', NULL, 16),
  (20, 'ROOT', 'Rename', 2, '&Rename...', NULL, 'OnRenameObject', 'object_rename', 16 + 64),
  (30, 'ROOT', 'Delete', 3, '&Delete...\tDel', NULL, 'OnDeleteObject', 'object_delete', 16 + 64),
  (40, 'ROOT', 'TakeOwnership', 4, 'Ta&ke Ownership...', NULL, 'OnTakeOwnership', 'notes_create', 16),
  (50, 'ROOT', 'Sep1', 5, NULL, NULL, NULL, NULL, 1),
  (60, 'ROOT', 'Methods', 6, '&Methods', NULL, NULL, NULL, 8),
  (70, 'ROOT', 'Ping', 7, '&Ping Server', 'Methods', '_DemoPing', NULL, 4096),
  -- what Echo answers is the point of it: it opens in a results form
  (80, 'ROOT', 'Echo', 8, '&Echo Name...', 'Methods',
       'DemoEcho Text="%name%, as typed" Count=3 Amount=12.5 @Ratio=0.25', NULL, 512),
  (90, 'ROOT', 'Fail', 9, '&Failing Method', 'Methods', 'DemoFail Reason="disk full"', NULL, 4096),
  (100, 'ROOT', 'Programs', 10, 'Progr&ams', NULL, NULL, NULL, 8),
  (110, 'ROOT', 'ShowName', 11, '&Show Name', 'Programs', 'xmessage -center "%name%"', NULL, 2),
  (120, 'ROOT', 'AbsentTool', 12, '&Absent Tool', 'Programs', 'veltrix-absent-tool %id%', NULL, 2),
  (130, 'ROOT', 'AbsentToolKept', 13, 'Absent Tool (&kept)', 'Programs', 'veltrix-absent-tool %id%', NULL,
       2 + 8192),
  (140, 'ROOT', 'Web', 14, '&Web Page', NULL, 'http://127.0.0.1:8780/demo.html?name=%name%', NULL, 256),
  (150, 'ROOT', 'Insert', 15, '&New', NULL, NULL, NULL, 8),
  (160, 'ROOT', 'NewChild', 16, NULL, 'Insert', 'AddChildObjTypes', NULL, 32),
  -- the File menu of the frame while an object view is active: it replaces
  -- the frame's own, so it carries every file command, in the order and
  -- with the texts of the frame's own
  (170, 'ROOT', 'File', 17, '&File', NULL, NULL, NULL, 8 + 32768),
  (171, 'ROOT', 'FileNew', 22, '&New\tCtrl+N', 'File', 'OnFileNew', NULL, 16),
  (172, 'ROOT', 'FileOpen', 23, '&Open...\tCtrl+O', 'File', 'OnFileOpen', NULL, 16),
  (173, 'ROOT', 'FileClose', 24, '&Close', 'File', 'OnFileClose', NULL, 16),
  (174, 'ROOT', 'FileSep1', 25, NULL, 'File', NULL, NULL, 1),
  (175, 'ROOT', 'SaveWorkspace', 28, 'Sa&ve Workspace\tCtrl+W', 'File', 'OnFileSaveWorkspace', NULL, 16),
  (176, 'ROOT', 'SaveWorkspaceAs', 29, 'Save Workspace As...', 'File', 'OnFileSaveWorkspaceAs', NULL, 16),
  (177, 'ROOT', 'OpenWorkspace', 26, 'Open &Workspace...', 'File', 'OnFileOpenWorkspace', NULL, 16),
  (178, 'ROOT', 'CloseWorkspace', 27, 'Close Wor&kspace', 'File', 'OnFileCloseWorkspace', NULL, 16),
  (179, 'ROOT', 'FileSep2', 30, NULL, 'File', NULL, NULL, 1),
  (180, 'ROOT', 'PrintSetup', 32, 'Print Set&up...', 'File', 'OnFilePrintSetup', NULL, 16),
  (181, 'ROOT', 'FileSep3', 31, NULL, 'File', NULL, NULL, 1),
  (182, 'ROOT', 'Recent', 18, NULL, 'File', 'AddRecentWorkspaces', NULL, 32),
  (183, 'ROOT', 'FileSep4', 33, NULL, 'File', NULL, NULL, 1),
  (184, 'ROOT', 'FileExit', 34, 'E&xit', 'File', 'OnFileExit', NULL, 16),
  (190, 'ROOT', 'View', 19, '&View', NULL, NULL, NULL, 8 + 32768),
  (200, 'ROOT', 'Refresh', 20, '&Refresh', 'View', 'OnRefresh', NULL, 16),
  -- an item for the tree's LOB entries only
  (210, 'LOB', 'LobEntry', 21, 'LOB &Entry Name', NULL, 'DemoEcho Text="%name% in %parentname%"', NULL, 512);

-- The demo methods of menu items: one without parameters, one that answers
-- the values it was given (in "Echo", as the one row of the table
-- "Received", and in out-parameter 6 how often "Echo" itself came in), one
-- that fails with a status and a message.
INSERT INTO meta_method_param_type(name, native_type) VALUES ('float', 62), ('money', 60);
INSERT INTO method(id, name, descr) VALUES
  (2231, 'GetMenuItems', 'The object''s menu items'),
  (2232, 'DemoPing', 'Answers without parameters'),
  (2233, 'DemoEcho', 'Answers the values it was given'),
  (2234, 'DemoFail', 'Fails with a status and a message');
-- Parameters with their flags (1 input, 2 output), straight into the meta
-- table: the param view makes inputs only.
INSERT INTO meta_method_param(method_id, param_no, name, param_type, descr, flags, default_value) VALUES
  (2231, 1, 'MenuVersion', 'int', 'Version of the menu the console has', 3, '0'),
  (2231, 2, 'MenuItems', 'varchar', 'The item table', 2, ''),
  (2231, 3, 'ClientVerNo', 'varchar', 'Version of the console', 1, ''),
  (2233, 1, 'Text', 'varchar', 'A text', 1, ''),
  (2233, 2, 'Count', 'int', 'A whole number', 1, '0'),
  (2233, 3, 'Amount', 'money', 'An amount of money', 1, '0'),
  (2233, 4, 'Ratio', 'float', 'A fraction', 1, '0'),
  (2233, 5, 'Echo', 'QELVARIANT', 'The values received', 2, ''),
  (2233, 7, 'Received', 'QELDBTABLE', 'The values received, as one row', 2, ''),
  (2234, 1, 'Reason', 'varchar', 'Why it fails', 1, '');
INSERT INTO bind(cid, method) VALUES
  ('ROOT', 'GetMenuItems'), ('ROOT', 'DemoPing'), ('ROOT', 'DemoEcho'), ('ROOT', 'DemoFail');
