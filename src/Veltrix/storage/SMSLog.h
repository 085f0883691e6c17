#pragma once
// Log lines of the SMS inventory classes: level 4 for failures, 0 for
// progress, under the log lock with the heading of the unit SMSDataSource.
#include "QELLog.h"

inline void SMSLog(int level, int line, const QELString& text) { QELLog::Write(level, "SMSDataSource", line, text); }
