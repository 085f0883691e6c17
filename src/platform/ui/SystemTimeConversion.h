#pragma once
// The model's times and the controls: one conversion each way between a
// QELSystemTime and a QDateTime, and the operator's forms of a time.
//
// The model's times are naive wall-clock times: as a QDateTime they are kept
// in Qt::UTC, which holds every one of them as written, also one that the
// local clocks skip (a QDateTime in local time is invalid there). Qt::LocalTime
// takes the fields as a time of this machine's zone (for arithmetic on times
// of this machine only).
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "QELSystemTime.h"

// The fields, milliseconds included, as a date and time of the given spec.
// The null time, and fields that name no real date or time, give an invalid
// QDateTime.
QDateTime SystemTimeToQDateTime(const QELSystemTime& time, Qt::TimeSpec spec = Qt::UTC);
// The date and time fields of the value as written, whatever its spec (no
// zone change); an invalid QDateTime gives the null time.
QELSystemTime QDateTimeToSystemTime(const QDateTime& value);

// The operator's forms (of the given locale; the default locale unless
// told): the locale's short date, its time of day
// with seconds and without a zone, and both with one blank between.
QString LocaleDateFormat(const QLocale& locale = QLocale());
QString LocaleTimeFormat(const QLocale& locale = QLocale());
QString LocaleDateTimeFormat(const QLocale& locale = QLocale());
// A model time in the operator's form; "" for the null time or fields that
// name no real date and time.
QString SystemTimeText(const QELSystemTime& time, const QLocale& locale = QLocale());
