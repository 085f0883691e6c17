#include "SystemTimeConversion.h"

QDateTime SystemTimeToQDateTime(const QELSystemTime& time, Qt::TimeSpec spec)
{
    if (time.isNull()) return QDateTime();
    const QDate date(time.year(), time.month(), time.day());
    const QTime clock(time.hour(), time.minute(), time.second(), time.milliseconds());
    if (!date.isValid() || !clock.isValid()) return QDateTime();
    return QDateTime(date, clock, spec);
}
