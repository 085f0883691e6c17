#pragma once
// Runs a call of the model and shows what it raises through the console's
// reporters (a method exception, another model exception, anything else);
// FALSE after a report. Callable from any thread: the reports come up on
// the GUI thread.
#include <functional>

#include "UiDefs.h"

BOOL ReportedCall(const std::function<BOOL()>& fn);
