-- The graph view's method. "GetGraphDescendents" answers the objects below
-- an object (parameter 1: how many levels, the object's own included) as a
-- table of objects and a table of parent-child links; it runs on any
-- object. The object menus open a graph view with it.
INSERT INTO method(id, name, descr) VALUES
  (3801, 'GetGraphDescendents', 'The objects below an object, as a graph');
INSERT INTO param(method, no, name, type, descr, defval) VALUES
  ('GetGraphDescendents', 1, 'Depth', 'smallint', 'Levels of the graph, the object included', '3');
INSERT INTO bind(cid, method) VALUES ('ROOT', 'GetGraphDescendents');

-- flags 0x4000: a graph view, its method the item's action
INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES
  (145, 'ROOT', 'GraphView', 3801, '&Graph View', NULL, 'GetGraphDescendents', NULL, 16384);
