#pragma once
// Writing one value of the sheet's object from a page: the value is
// assigned and read back, since the model puts back a value the server
// refused. False for an attribute the meta data lacks (id 0) or a refusal.
#include "QELLOBObj.h"
#include "QELVariant.h"

inline bool WriteKept(QELLOBObj& obj, uint32_t id, const QELVariant& value)
{
    if (!id) return false;
    QELVField& field = obj[id];
    field = value;
    return field.asString() == value.asString();
}
