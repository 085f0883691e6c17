#pragma once
// The text of a time value of a status list: the user's short date and long
// time (a naive server time, so without a time zone), formatted once from
// the value; "-" for no time.
#include "QELString.h"

class QELVariant;

QELString StatusTimeText(const QELVariant& value);
