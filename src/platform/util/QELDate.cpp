/*
 * Converts between calendar dates and a single day count, so that comparing and adding days is
 * plain integer arithmetic. Both conversions treat a year as starting on March 1, which puts the
 * leap day last, and work in 400-year eras of 146097 days. The calendar getters recompute the date
 * from the stored count at each call.
 */
#include "QELDate.h"

#include <ctime>

#include "QELTimeFormat.h"

int32_t QELDate::julianDay(int year, int month, int day)
{
    // Days from 1970-01-01 (after H. Hinnant's days_from_civil).
    int64_t y = int64_t(year) - (month <= 2);
    // Division truncates toward zero, so negative years are shifted first to round down: y = -1
    // gives era -1 and yoe 399, keeping yoe within 0 to 399.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return int32_t(era * 146097 + doe - 719468 + kJulianDayOf1970);
}

void QELDate::civil(int32_t julianDay, int& year, int& month, int& day)
{
    int64_t z = int64_t(julianDay) - kJulianDayOf1970 + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. Day 1460, the leap day closing
    // the era's first four years, gives 1459 / 365 = 3 rather than 4.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

bool QELDate::exists(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    int y, m, d;
    // A day past the month's end rolls over, so the round trip exposes it: April 31 comes back as
    // May 1.
    civil(julianDay(year, month, day), y, m, d);
    return y == year && m == month && d == day;
}

QELDate::QELDate()
{
    time_t now = ::time(nullptr);
    struct tm tm;
    localtime_r(&now, &tm);
    m_julian = julianDay(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

QELDate::QELDate(int year, int month, int day)
    : m_julian(exists(year, month, day) ? julianDay(year, month, day) : 0)
{
}

int QELDate::year() const
{
    int y, m, d;
    civil(m_julian, y, m, d);
    return y;
}

int QELDate::month() const
{
    int y, m, d;
    civil(m_julian, y, m, d);
    return m;
}

int QELDate::dayOfMonth() const
{
    int y, m, d;
    civil(m_julian, y, m, d);
    return d;
}

int QELDate::dayOfYear() const
{
    return m_julian - julianDay(year(), 1, 1) + 1;
}

int QELDate::weekDay() const
{
    // Julian day 0 was a Monday.
    int r = int(((int64_t(m_julian) % 7) + 7) % 7);
    // The second remainder keeps days before 0 in range: day -1 gives 6, hence 7, a Sunday.
    return r + 1;
}

QELString QELDate::asFormattedString(const char* format) const
{
    if (!isValid())
        return QELString();
    int y, m, d;
    civil(m_julian, y, m, d);
    return QELTimeFormat::format(format, y, m, d, 0, 0, 0, 0);
}
