#pragma once
// Runs a call of the model and shows what it raises through the console's
// reporters (a method exception, another model exception, anything else);
// FALSE after a report. Callable from any thread: the reports come up on
// the GUI thread.
#include <functional>

#include "QELString.h"
#include "UiDefs.h"

BOOL ReportedCall(const std::function<BOOL()>& fn);

// Shows the refusal the model recorded for the calling thread's last call
// (with the server's reason) as a refusal of `operation` ("delete SYSA");
// FALSE, for the caller to return.
BOOL ReportServerRefusal(const QELString& operation);

// `text` followed by the server's reason when the calling thread's last
// call was refused (that refusal is then forgotten): the text of a failure
// box. Clear the refusal (QELCallResult::Clear) before the call.
QELString WithServerReason(const QELString& text);
