/*
 * Keeps one outcome per thread: the model records a refusal into it, and the caller clears it
 * before a call and takes it afterwards, so threads do not see each other's refusals.
 */
#include "QELCallResult.h"

#include "QELVField.h"

namespace {
thread_local QELCallResult t_last;
}

QELString QELCallResult::reason() const
{
    if (!m_message.empty()) return m_message;
    switch (m_status) {
    case 0: return QELString();
    case 3: return "The object is not known to the server.";
    case 4: return "The server refused the request.";
    case 6: return "The object is still being created.";
    default: return "The server could not carry out the request.";
    }
}

void QELCallResult::Record(const QELCallResult& result) { t_last = result; }

void QELCallResult::Clear() { t_last = QELCallResult(); }

QELCallResult QELCallResult::Take(const QELString& operation)
{
    QELCallResult r = t_last;
    t_last = QELCallResult();
    // With nothing recorded, the caller's own operation still gets a failed outcome to report.
    if (!r.refused()) r = QELCallResult(2, QELString(), operation);
    else if (!operation.empty()) r.m_operation = operation;  // the caller names it best
    return r;
}

const QELCallResult& QELCallResult::Last() { return t_last; }

bool QELCallResult::WriteHeld(QELVField& field, const QELVariant& value)
{
    // A refusal left by an earlier call would otherwise make this write look refused.
    Clear();
    field = value;
    return !Last().refused();
}
