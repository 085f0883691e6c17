#pragma once
// The object that a page or dialog acts on for the object it was opened
// on: the object itself, or, for a line-of-business entry, the
// object the entry stands for (asked of the server when the model has not
// read the entry's links). Null for none; a lookup the server refused or
// never answered is told to the operator with its reason, here, so that no
// caller has to (call it with no lock held).
//
// The answer is a counted reference: whoever keeps the object across a
// server call, a dialog or a message keeps the handle, never the plain
// pointer it converts to.
#include "RPQELLOBObj.h"

class QELLOBObj;

RPQELLOBObj PhysicalTarget(QELLOBObj* obj);
