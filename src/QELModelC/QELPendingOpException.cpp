/*
 * Hands the base class a finished message and keeps the id, so handlers need not parse the text.
 */
#include "QELPendingOpException.h"

QELPendingOpException::QELPendingOpException(const char* file, int line, const char* className,
                                             const char* function, const ObjID& id)
    : QELException(file, line, className, function,
                   QELString::format("Pending operation on object %s", id.asString().c_str())),
      m_id(id)
{
}
