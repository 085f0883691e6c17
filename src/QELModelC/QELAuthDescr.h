#pragma once
// One right of the rights table: its operation code, its description and the
// answer the application gives for it (0 granted; see QELAuthorization).
#include <cstdint>
#include <ostream>

#include "QELObject.h"
#include "QELString.h"

class QELAuthDescr : public QELObject {
public:
    // Empty texts, answer 0xFFFFFFFF.
    QELAuthDescr() : QELObject(nullptr) {}
    QELAuthDescr(const QELString& opCode, const QELString& descr, uint32_t authorization)
        : QELObject(nullptr), m_opCode(opCode), m_descr(descr), m_authorization(authorization)
    {
    }

    const QELString& opCode() const { return m_opCode; }
    const QELString& descr() const { return m_descr; }
    uint32_t authorization() const { return m_authorization; }

    void set(const QELString& opCode, const QELString& descr, uint32_t authorization)
    {
        m_opCode = opCode;
        m_descr = descr;
        m_authorization = authorization;
    }

private:
    QELString m_opCode;
    QELString m_descr;
    uint32_t m_authorization = 0xFFFFFFFFu;
};

// "View Object(s)(object_view): QELAUTH_OK"; an answer without a name is
// written as its number.
std::ostream& operator<<(std::ostream& os, const QELAuthDescr& d);
