#pragma once
// A QELSystemTime as a QDateTime, for the controls and for arithmetic on
// times. The model's times are naive wall-clock times: Qt::UTC keeps every
// one of them as written, also one that the local clocks skip (a QDateTime
// in local time is invalid there); Qt::LocalTime takes the fields as a time
// of this machine's zone.
#include <QDateTime>

#include "QELSystemTime.h"

// The fields, milliseconds included, as a date and time of the given spec
// (Qt::UTC or Qt::LocalTime). The null time, and fields that name no real
// date or time, give an invalid QDateTime.
QDateTime SystemTimeToQDateTime(const QELSystemTime& time, Qt::TimeSpec spec);
