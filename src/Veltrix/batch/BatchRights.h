#pragma once
// The rights the batch views check before they offer a command: the same
// the server checks before it acts.
#include "ObjID.h"

class QELLOBObj;

namespace BatchRights {
// Whether the user may change the object (the right "object_modify" on it):
// a job's key status, the scheduled times below it, its predecessors.
bool MayModify(const ObjID& id);
bool MayModify(const QELLOBObj* obj);
}  // namespace BatchRights
