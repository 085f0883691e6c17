#pragma once
// The alert state a list draws a colour for: 1 green, 2 yellow, 3 red. No
// field, a null or non-numeric value, 0 (none) and any other number give 0,
// which is drawn without a colour, never green.
#include "QELVField.h"

inline long KnownAlertState(const QELVField* field)
{
    long state = 0;
    try {
        if (field && !field->value().isNull() &&
            (field->value().type() == QELV_LONG || field->value().type() == QELV_ULONG))
            state = field->value().asLong();
    } catch (...) {
        state = 0;
    }
    return state >= 1 && state <= 3 ? state : 0;
}
