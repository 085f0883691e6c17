#pragma once
// The insert command of the batch views ("&Batch Cycle...", "&Batch Cycle
// Set..."): offered when the view has an object (not the null id) whose
// class the meta data lets hold the class inserted, and not when the
// operator lacks "object_create" on the selected row; it inserts under the
// view's object.
class CQELMethodView;

namespace BatchInsertCommand {
void Add(CQELMethodView& view, unsigned id, const char* classCode);
// Whether the command may run now.
bool Allowed(CQELMethodView& view, const char* classCode);
}  // namespace BatchInsertCommand
