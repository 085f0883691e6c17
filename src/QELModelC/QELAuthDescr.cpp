/*
 * Turns a right into one line of text, looking up the answer's name in QELAuthorization.
 */
#include "QELAuthDescr.h"

#include "QELAuthorization.h"

std::ostream& operator<<(std::ostream& os, const QELAuthDescr& d)
{
    os << d.descr() << "(" << d.opCode() << "): ";
    if (const char* name = QELAuthorization::resultName(d.authorization()))
        os << name;
    else
        os << d.authorization();
    return os;
}
