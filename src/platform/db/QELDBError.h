#pragma once
// What a connection reports to its error callback (and a log-in to its
// error handler): a failure of the database library or the connection, with
// the operating-system error behind it when there is one. The receiver sets
// `result`: 0 to end the connection's work (INT_EXIT), 2 to cancel only the
// operation in progress (INT_CANCEL).
#include "QELString.h"

class QELDBContext;

struct QELDBError {
    static constexpr int kExit = 0;    // INT_EXIT
    static constexpr int kCancel = 2;  // INT_CANCEL

    QELDBContext* connection = nullptr;  // null during a log-in test
    int severity = 0;
    int dbErrno = 0;
    int osErrno = -1;        // -1: no operating-system error
    QELString dbErrorText;
    QELString osErrorText;
    bool dead = false;       // the connection is lost
    int result = kCancel;
};
