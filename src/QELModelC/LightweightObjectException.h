#pragma once
// Thrown by a lightweight object's instance when an operation needs more
// than the fields it was given: the signal that the full object is needed.
#include "QELException.h"

class LightweightObjectException : public QELException {
public:
    LightweightObjectException() = default;
};
