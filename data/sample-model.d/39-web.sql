-- The web and ActiveX views on the MVS systems: an object menu item that
-- opens the demo page (data/web/demo.html), which scripts/demo serves on the
-- loopback address, with the object's name in the query; in the Demos
-- submenu (45-object-menus.sql).
INSERT OR IGNORE INTO menu_version(cid, version) VALUES ('MVSS', 1);

INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (4027, 'MVSS', 'DemoWebPage', 3901, 'Demo &Web Page', 'DemoMethods', 'http://127.0.0.1:8780/demo.html?name=%name%',
       NULL, 256);

-- The ActiveX view on the MVS systems: the console's demo control, with the
-- rest of the action as the view text it shows; it keeps a note in the
-- workspace.
INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (4028, 'MVSS', 'DemoActiveXView', 3902, 'Demo &Control View', 'DemoMethods', 'Veltrix.DemoView Opened for %name%', NULL,
       1024);
