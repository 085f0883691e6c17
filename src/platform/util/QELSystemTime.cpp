/*
 * Converts between the eight stored fields and dates, seconds since 1970, a sortable number and
 * text. The constructors from a date or a QELTime, now() and fromString() go through the
 * constructor that takes separate numbers, which works out the day of the week. The null time
 * names no calendar date, so asLongLong(), asDate() and asString() test for it before using the
 * fields.
 */
#include "QELSystemTime.h"

#include <charconv>
#include <ctime>
#include <sys/time.h>

#include "QELTimeFormat.h"

namespace {
constexpr int32_t kJulianDayOf1601 = 2305814;
}

QELSystemTime::QELSystemTime(int year, int month, int day, int hour, int minute, int second, int milliseconds)
{
    m_f.year = int16_t(year);
    m_f.month = int16_t(month);
    m_f.day = int16_t(day);
    m_f.hour = int16_t(hour);
    m_f.minute = int16_t(minute);
    m_f.second = int16_t(second);
    m_f.milliseconds = int16_t(milliseconds);
    // An impossible date keeps its fields but leaves dayOfWeek at 0. The remainder turns a 7 into
    // 0, the number for Sunday.
    if (QELDate::exists(year, month, day))
        m_f.dayOfWeek = int16_t(QELDate(year, month, day).weekDay() % 7);
}

QELSystemTime::QELSystemTime(const QELDate& date)
{
    if (date.isValid())
        *this = QELSystemTime(date.year(), date.month(), date.dayOfMonth());
}

// QELTime has whole seconds, so the milliseconds stay 0; if localtime_r fails, the result is the
// null time.
QELSystemTime::QELSystemTime(const QELTime& time)
{
    time_t t = time_t(time.seconds());
    struct tm tm;
    if (localtime_r(&t, &tm))
        *this = QELSystemTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

QELSystemTime QELSystemTime::now()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    time_t t = tv.tv_sec;
    struct tm tm;
    localtime_r(&t, &tm);
    return QELSystemTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                         int(tv.tv_usec / 1000));
}

bool QELSystemTime::isNull() const
{
    return m_f.year == 0 && m_f.month == 0 && m_f.dayOfWeek == 0 && m_f.day == 0 && m_f.hour == 0 &&
           m_f.minute == 0 && m_f.second == 0 && m_f.milliseconds == 0;
}

int64_t QELSystemTime::asLongLong() const
{
    if (isNull())
        return 0;
    // For 1601-01-02 00:00:01.500, days is 1, ms is 86401500 and the result is 864015000000.
    // dayOfWeek plays no part, so times that differ only there compare equal.
    int64_t days = int64_t(QELDate::julianDay(m_f.year, m_f.month, m_f.day)) - kJulianDayOf1601;
    int64_t ms = ((days * 24 + m_f.hour) * 60 + m_f.minute) * 60 * 1000 + int64_t(m_f.second) * 1000 + m_f.milliseconds;
    return ms * 10000;
}

QELDate QELSystemTime::asDate() const
{
    return isNull() ? QELDate(0) : QELDate(m_f.year, m_f.month, m_f.day);
}

QELTime QELSystemTime::asTime() const
{
    return QELTime(asDate(), m_f.hour, m_f.minute, m_f.second);
}

QELString QELSystemTime::asString(const char* format) const
{
    if (isNull())
        return QELString();
    return QELTimeFormat::format(format, m_f.year, m_f.month, m_f.day, m_f.hour, m_f.minute, m_f.second,
                                 m_f.milliseconds);
}

bool QELSystemTime::fromString(std::string_view text)
{
    // Cleared first, so each early return leaves the null time.
    setNull();
    size_t pos = 0;
    auto blanks = [&] {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    };
    // Takes one to maxDigits digits and no sign. The limit also keeps the value within the range
    // of int.
    auto number = [&](int maxDigits, int& out) {
        size_t start = pos;
        while (pos < text.size() && pos - start < size_t(maxDigits) && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        if (pos == start)
            return false;
        std::from_chars(text.data() + start, text.data() + pos, out);
        return true;
    };
    auto expect = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, ms = 0;
    blanks();
    if (!number(2, month) || !expect('/') || !number(2, day) || !expect('/') || !number(4, year))
        return false;
    blanks();
    if (pos < text.size()) {
        if (!number(2, hour) || !expect(':') || !number(2, minute))
            return false;
        // The separator is optional, but once expect() has taken it, digits must follow: a time of
        // "10:30" passes and "10:30:" fails.
        if (expect(':') && !number(2, second))
            return false;
        if ((expect('.') || expect(':')) && !number(3, ms))
            return false;
        blanks();
        if (pos != text.size())
            return false;
    }
    // number() gives no negative values, so only the upper limits need a check.
    if (!QELDate::exists(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return false;
    *this = QELSystemTime(year, month, day, hour, minute, second, ms);
    return true;
}
