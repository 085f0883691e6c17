#pragma once
// What the dialogs that create or change one model object below a parent
// share: writing one value, creating the object below its parent, and the
// look-only mode of a user without the right.
#include "QELString.h"

class CWnd;
class QELLOBObj;
class QELVariant;
class QELVFieldV;

namespace ObjectDialogSupport {
uint32_t AttrId(const char* name);
// Assigns the value to the object's attribute under the model lock
// (WriteKept): false when the server did not carry the write out (the model
// records its reason), or for an unknown name.
bool WriteValue(QELLOBObj& obj, const char* attr, const QELVariant& value);
// Creates an object of the class with the fields, linked below the parent
// (below the object a LOB entry stands for, when the parent is one) by the
// link its class may have there; false when the class is unknown or the
// server made nothing.
bool CreateBelow(QELLOBObj& parent, const char* cid, const QELString& name, const QELVFieldV& fields);
// Disables every control of the dialog but Cancel.
void LookOnly(CWnd& dialog);
}  // namespace ObjectDialogSupport
