-- The LOB tree's destination dialogs and drag and drop.
--
-- "FindObjects" lists the objects of a class whose names match a pattern
-- (the destination dialogs of moving and copying an object). It runs on
-- any object.
--
-- SMS packages (class PKGF) and SMS site folders (class SITF) with the
-- "FolderID" that the SMS job tool takes; a package dropped on a site
-- folder makes an SMS job. One folder's id holds a blank and a double
-- quote, to show that it reaches the tool as one argument; one folder has
-- no id, so that the drop says what is missing.
INSERT INTO method(id, name, descr) VALUES
  (2901, 'FindObjects', 'Objects of a class whose names match a pattern');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('FindObjects', 1, 'SearchCID', 'varchar', 'Class code', ''),
  ('FindObjects', 2, 'SearchString', 'varchar', 'Name pattern (% any text, _ one character)', '%');
INSERT INTO bind(cid, method) VALUES ('ROOT', 'FindObjects');

INSERT INTO class(cid, cno, label, isa, flags) VALUES
  ('PKGF', 2901, 'SMS Package', 'MNO2', 0),
  ('SITF', 2902, 'SMS Site Folder', 'MNO2', 0);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('PKGF', 'FolderID', 'varchar', 64, NULL, 0),
  ('SITF', 'FolderID', 'varchar', 64, NULL, 0);
INSERT INTO type_value(cid, name, value) VALUES
  ('PKGF', 'FolderType', 3),
  ('SITF', 'FolderType', 4);
INSERT INTO permit(link_type, src, dst) VALUES
  ('PHYC', 'BUSC', 'PKGF'), ('PHYC', 'SMSS', 'SITF'),
  ('LOBL', 'LOB', 'PKGF'), ('LOBL', 'LOB', 'SITF');
INSERT INTO obj(cid, no, name, parent, link) VALUES
  ('PKGF', 1, 'Office Suite 2026', 'BUSC-1', 'PHYC'),
  ('PKGF', 2, 'Console Fix Pack', 'BUSC-1', 'PHYC'),
  ('SITF', 1, 'Central Workstations', 'SMSS-1', 'PHYC'),
  ('SITF', 2, 'Branch "B" Desks', 'SMSS-2', 'PHYC'),
  ('SITF', 3, 'Unassigned Folder', 'SMSS-1', 'PHYC');
INSERT INTO val(obj, attr, value) VALUES
  ('PKGF-1', 'FolderID', 'PKG00017'),
  ('PKGF-2', 'FolderID', 'PKG 0042'),
  ('SITF-1', 'FolderID', 'A01-WKS'),
  ('SITF-2', 'FolderID', 'B02 "DESKS"');

-- Their pictures.
INSERT INTO type_value(cid, name, value) VALUES
  ('PKGF', 'LargeIconName', '#430'), ('PKGF', 'SmallIconName', '#430'),
  ('SITF', 'LargeIconName', '#431'), ('SITF', 'SmallIconName', '#431');
