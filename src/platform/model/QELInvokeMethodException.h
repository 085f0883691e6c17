#pragma once
// Raised when a server method fails: carries the method id and the server's
// result number besides the message, and the server's status and own reason
// when the server answered (refusal().refused()).
#include <cstdint>

#include "QELCallResult.h"
#include "QELException.h"

class QELInvokeMethodException : public QELException {
public:
    QELInvokeMethodException(const char* file, int line, const char* className, const char* function,
                             const QELString& text, uint32_t methodID, int32_t excpNo)
        : QELException(file, line, className, function, text), m_methodID(methodID), m_excpNo(excpNo)
    {
    }
    uint32_t methodID() const { return m_methodID; }
    int32_t excpNo() const { return m_excpNo; }
    const QELCallResult& refusal() const { return m_refusal; }
    void setRefusal(const QELCallResult& r) { m_refusal = r; }

private:
    QELCallResult m_refusal;
    uint32_t m_methodID;
    int32_t m_excpNo;
};

// The name the console's reports use for the same exception.
using QELMethodException = QELInvokeMethodException;
