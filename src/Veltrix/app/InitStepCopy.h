#pragma once
// A progress report of the model's initialisation and login, copied off the
// model's thread: posted to the main frame, which shows the text and frees
// the record.
#include <cstdint>

#include "QELString.h"

struct InitStepCopy {
    QELString step;   // the stage's name
    QELString text;   // what the status bar shows
    uint8_t first = 0;
    uint8_t cont = 0;
};
