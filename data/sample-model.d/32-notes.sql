-- Notes: when the sample notes were written ("Date" a day number, "Time"
-- seconds since 1970, as the server stamps new notes).
INSERT INTO val(obj, attr, value) VALUES
  ('NOTE-1', 'Date', 2461389), ('NOTE-1', 'Time', 1797234120),
  ('NOTE-2', 'Date', 2461389), ('NOTE-2', 'Time', 1797238800),
  ('NOTE-3', 'Date', 2461386), ('NOTE-3', 'Time', 1796976000),
  ('NOTE-4', 'Date', 2461380), ('NOTE-4', 'Time', 1796459400);
