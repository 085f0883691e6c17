/*
 * Builds a struct tm from plain calendar numbers and formats it with strftime. format() first puts
 * in the milliseconds for "%t", which strftime would print as a tab, then adds the weekday and day
 * of the year to what brokenDown() filled in. Nothing here calls mktime, so the fields are not
 * normalised.
 */
#include "QELTimeFormat.h"

#include <cstdio>
#include <ctime>

#include "QELDate.h"

struct tm QELTimeFormat::brokenDown(int year, int month, int day, int hour, int minute, int second)
{
    struct tm tm {};
    // struct tm counts years from 1900 and months from 0: March 2026 becomes 126 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return tm;
}

QELString QELTimeFormat::format(const char* format, int year, int month, int day, int hour, int minute,
                                int second, int milliseconds)
{
    if (!format)
        return QELString();
    // Replace "%t" first; "%%" stays for strftime.
    QELString fmt;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 't') {
            char ms[8];
            std::snprintf(ms, sizeof ms, "%03d", milliseconds % 1000);
            fmt.append(ms);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            // Copied as a pair, so the t in "%%t" is not taken for milliseconds.
            fmt.append("%%");
            ++p;
        } else {
            fmt.push_back(*p);
        }
    }
    struct tm tm = brokenDown(year, month, day, hour, minute, second);
    // brokenDown() leaves both at 0, which %a and %j would print as Sunday and 001.
    if (QELDate::exists(year, month, day)) {
        QELDate d(year, month, day);
        tm.tm_wday = d.weekDay() % 7;
        tm.tm_yday = d.dayOfYear() - 1;
    }
    if (fmt.empty())
        return QELString();
    char buf[512];
    size_t n = std::strftime(buf, sizeof buf, fmt.c_str(), &tm);
    return QELString(buf, n);
}
