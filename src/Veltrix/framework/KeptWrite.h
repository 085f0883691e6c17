#pragma once
// The one save path of the console's pages and dialogs. A value is assigned
// to an attribute of the object under the model lock, and the write's own
// answer decides whether it held: the model records a write the server did
// not carry out, with the server's reason (QELCallResult), and keeps the
// value the server last confirmed. A write that did not hold is reported
// through the console's reporter with what was refused and the server's
// reason (the recorded refusal is taken), and the caller returns FALSE, so
// that its page or dialog stays open with the operator's edits.
#include <cstdint>

#include "QELString.h"
#include "UiDefs.h"

class QELLOBObj;
class QELVariant;

// Whether the object holds the attribute (looked up under the model lock).
bool HasAttribute(QELLOBObj& obj, uint32_t id);

// False for an attribute the meta data lacks (id 0 or the meta data's "no
// id") or a write the server did not carry out.
bool WriteKept(QELLOBObj& obj, uint32_t id, const QELVariant& value);

// The same, reporting "Could not change <what>." with the server's reason
// when the value did not hold.
bool WriteKeptOrSay(QELLOBObj& obj, uint32_t id, const QELString& what, const QELVariant& value);

// "the value of "<attr>"": what a write of an attribute named by the page
// changes, as a report names it.
inline QELString TheValueOf(const char* attr) { return QELString("the value of \"") + attr + "\""; }

// Shows that `operation` ("create the note") did not happen, with the
// reason the model recorded for the calling thread's last call (the
// server's; that refusal is then taken), else `why` (the console's own
// reason) when the server gave none; FALSE, for the caller to return.
BOOL ReportNotDone(const QELString& operation, const QELString& why = QELString());

// The same for the change of `what` ("the description").
BOOL ReportRefusedChange(const QELString& what, const QELString& why = QELString());
