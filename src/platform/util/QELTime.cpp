/*
 * Keeps seconds since 1970 and goes through local() for each calendar field, so results follow the
 * process's time zone. The constructor from a date goes the other way, through mktime. If local()
 * fails, the time fields read 0, the date is QELDate(0) and the text is empty.
 */
#include "QELTime.h"

#include <ctime>

#include "QELTimeFormat.h"

QELTime::QELTime() : m_seconds(int64_t(::time(nullptr))) {}

QELTime::QELTime(const QELDate& date, int hour, int minute, int second)
{
    int y, m, d;
    QELDate::civil(date.julian(), y, m, d);
    struct tm tm = QELTimeFormat::brokenDown(y, m, d, hour, minute, second);
    // mktime decides on daylight saving itself, because brokenDown() sets tm_isdst to -1.
    m_seconds = int64_t(mktime(&tm));
}

bool QELTime::local(struct tm& out) const
{
    time_t t = time_t(m_seconds);
    return localtime_r(&t, &out) != nullptr;
}

int QELTime::hour() const
{
    struct tm tm {};
    return local(tm) ? tm.tm_hour : 0;
}

int QELTime::minute() const
{
    struct tm tm {};
    return local(tm) ? tm.tm_min : 0;
}

int QELTime::second() const
{
    struct tm tm {};
    return local(tm) ? tm.tm_sec : 0;
}

QELDate QELTime::date() const
{
    struct tm tm {};
    if (!local(tm))
        return QELDate(0);
    return QELDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

QELString QELTime::asFormattedString(const char* format) const
{
    struct tm tm {};
    if (!format || !*format || !local(tm))
        return QELString();
    char buf[512];
    // strftime returns 0 when the text does not fit in buf, which gives an empty text.
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return QELString(buf, n);
}
