#pragma once
// Raised when the request server answers that an operation on an object is
// still pending (its creation has not finished on the application server).
// Thrown and caught by value; it names the object.
#include "ObjID.h"
#include "QELException.h"

class QELPendingOpException : public QELException {
public:
    // Message text "Pending operation on object <id>", with the id in its
    // text form (ObjID::asString).
    QELPendingOpException(const char* file, int line, const char* className, const char* function,
                          const ObjID& id);
    QELPendingOpException(const QELPendingOpException&) = default;
    QELPendingOpException& operator=(const QELPendingOpException&) = default;
    ~QELPendingOpException() override = default;

    const ObjID& objID() const { return m_id; }

private:
    ObjID m_id;
};
