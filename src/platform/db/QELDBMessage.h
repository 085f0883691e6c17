#pragma once
// What a connection reports to its message callback (and a log-in to its
// message handler): a message of the database server, an error of a
// statement among them. Severity 0 is an informational message (a PRINT).
#include "QELString.h"

class QELDBContext;

struct QELDBMessage {
    QELDBContext* connection = nullptr;
    long msgno = 0;
    int state = 0;
    int severity = 0;
    QELString text;
    int result = 0;
};
