#pragma once
// The object that a page or dialog acts on for the object it was opened
// on: the object itself, or, for a line-of-business entry, the
// object the entry stands for (asked of the server when the model has not
// read the entry's links). Null for none.
class QELLOBObj;

QELLOBObj* PhysicalTarget(QELLOBObj* obj);
