#pragma once
// The outcome of a call the server did not carry out: the server's status
// (a tagQEL_RET: 2 failed, 3 not found, 4 refused, ...) and the server's own
// reason ("the user \"oper\" lacks the right \"object_delete\"", "disk
// full"), with what the caller asked for ("delete SYSA"). The model records
// the last one of each thread, so that a caller that got false from
// deleteObj or renameObj, or whose field write was put back, can hand the
// reason to the console's reporter:
//
//   QELCallResult::Clear();
//   if (!obj->deleteObj()) app->ReportRefusal(QELCallResult::Take("delete " + obj->name()));
#include "QELString.h"

class QELVField;
class QELVariant;

class QELCallResult {
public:
    QELCallResult() = default;
    QELCallResult(int status, const QELString& message, const QELString& operation)
        : m_status(status), m_message(message), m_operation(operation) {}

    // 0: the call was carried out (or nothing was recorded).
    int status() const { return m_status; }
    bool refused() const { return m_status != 0; }
    // The server's reason; empty when it gave none.
    const QELString& message() const { return m_message; }
    const QELString& operation() const { return m_operation; }
    // The reason as the operator reads it: the server's message, else a
    // text for the status.
    QELString reason() const;

    // Records a refusal as the calling thread's last one.
    static void Record(const QELCallResult& result);
    // Forgets the calling thread's last refusal.
    static void Clear();
    // The calling thread's last refusal, which is then forgotten, named
    // `operation` (when given). When none was recorded since Clear: a
    // failure of `operation` without a reason from the server.
    static QELCallResult Take(const QELString& operation);
    // The calling thread's last refusal (status 0 when none), kept.
    static const QELCallResult& Last();

    // Assigns value to field (a write to the server for a field of a model
    // object) and answers whether the write held, by the write's own answer:
    // false when the model recorded a refusal, which is kept for Take. Never
    // by reading the field back: a refused write of the value the field
    // already shows leaves it as it was, and a notification may bring
    // another form of a value that did hold. The caller holds the model lock.
    static bool WriteHeld(QELVField& field, const QELVariant& value);

private:
    int m_status = 0;
    QELString m_message;
    QELString m_operation;
};
