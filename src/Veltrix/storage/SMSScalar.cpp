/*
 * Writes a scalar as its name and its value's string form.
 */
#include "SMSScalar.h"

SMSScalar::~SMSScalar() = default;

std::ostream& operator<<(std::ostream& os, const SMSScalar& scalar)
{
    return os << scalar.GetName() << ": " << scalar.asString();
}
