-- The hyper view's tree methods. "GetDescendents" lists the objects below
-- an object level by level (parameter 1: how many levels, the object's
-- own included); "GetDependencies" the lines of business that hold an
-- entry for the object. Both run on any object.
INSERT INTO method(id, name, descr) VALUES
  (3601, 'GetDescendents', 'The objects below an object, as a tree'),
  (3602, 'GetDependencies', 'The lines of business that depend on an object, as a tree');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetDescendents', 1, 'Depth', 'smallint', 'Levels of the tree, the object included', '3');
INSERT INTO bind(cid, method) VALUES ('ROOT', 'GetDescendents'), ('ROOT', 'GetDependencies');
-- Parameter 2 names the objects whose trees are wanted (ids in text form,
-- separated by blanks), in place of the called object; "GetDependencies"
-- takes both parameters too.
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetDescendents', 2, 'Objects', 'varchar', 'The objects whose trees are listed, in place of the called one', ''),
  ('GetDependencies', 1, 'Depth', 'smallint', 'Levels of the tree, the object included', '3'),
  ('GetDependencies', 2, 'Objects', 'varchar', 'The objects whose trees are listed, in place of the called one', '');
