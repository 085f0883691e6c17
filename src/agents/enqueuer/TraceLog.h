#pragma once
// The plug-in's diagnostic trace. When the process-wide trace switch is not
// 0, every trace point appends one line to the file "trace.log" in the
// temporary directory ($TMPDIR, else /tmp): the text, one blank and a line
// end. The file is opened, written in one write and closed for every line,
// so lines of different threads never mix. The directory is not created; a
// file that cannot be opened safely (missing directory, a link, a file of
// another user) is left alone and nothing is written.
//
// Values that are traced are event data; no key or other secret is ever
// traced.
#include <string>

#include "AutomationTypes.h"

void TraceLog(const char* text);
// The text made of a printf format and its values, traced.
void TraceLogf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The switch shared by every enqueuer object of the process.
void SetTraceSwitch(DWORD value);
DWORD TraceSwitch();

// The trace file's path.
std::string TraceFilePath();
