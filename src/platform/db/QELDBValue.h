#pragma once
// Reading a column's value whatever its type: as text (numbers in decimal,
// "" for null) or as a number (text parsed as far as it is a number, 0 for
// null).
#include "QELDBColumn.h"
#include "QELVariant.h"

namespace QELDBValue {
QELString text(const QELDBColumn& column);
long number(const QELDBColumn& column);
// The value as a model variant: a number, a text, or a variant without type
// for null.
QELVariant variant(const QELDBColumn& column);
}  // namespace QELDBValue
