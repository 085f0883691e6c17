#pragma once
// Log lines of the LOB views. The text of a line is built only when the
// line is written: the tree logs every insertion, lookup and notification,
// and a large tree must not pay for lines nobody reads.
#include <cstdio>
#include <exception>

#include "CTreeCtrl.h"
#include "QELLog.h"
#include "QELString.h"

template <class Text>
void LobLog(int level, int line, Text&& text)
{
    if (QELLog::ShouldOutput(level)) QELLog::Write(level, "Veltrix", line, text());
}

// The text of a tree item handle in log lines.
inline QELString ItemText(HTREEITEM item)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", static_cast<void*>(item));
    return buffer;
}

// An exception must not leave a handler: it is logged. The handlers of the
// LOB tree work for the operator's clicks and for the model's notifications,
// and neither should stop at a message box there.
template <class Body>
auto LobGuarded(const char* where, Body&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const std::exception& e) {
        QELLog::Write(4, "Veltrix", __LINE__, QELString(where) + ": exception: " + e.what());
    } catch (...) {
        QELLog::Write(4, "Veltrix", __LINE__, QELString(where) + ": unknown exception");
    }
    return {};
}
