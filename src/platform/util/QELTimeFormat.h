#pragma once
// strftime over broken-down fields, for the date and time classes. Besides
// the strftime letters, "%t" stands for the milliseconds (three digits).
#include "QELString.h"

#include <ctime>

namespace QELTimeFormat {
// A broken-down time of the fields (daylight saving left to mktime).
struct tm brokenDown(int year, int month, int day, int hour, int minute, int second);

QELString format(const char* format, int year, int month, int day, int hour, int minute, int second,
                 int milliseconds);
}
