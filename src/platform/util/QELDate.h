#pragma once
// A calendar date (proleptic Gregorian), kept as its Julian day number.
// A date that does not exist (February 30th) is not valid: Julian day 0.
#include <cstdint>

#include "QELString.h"

class QELDate {
public:
    static constexpr int32_t kJulianDayOf1970 = 2440588;

    QELDate();  // today, local time
    explicit QELDate(int32_t julianDay) : m_julian(julianDay) {}
    QELDate(int year, int month, int day);

    bool isValid() const { return m_julian > 0; }
    int32_t julian() const { return m_julian; }
    int year() const;
    int month() const;       // 1 to 12
    int dayOfMonth() const;  // 1 to 31
    int dayOfYear() const;   // 1 to 366
    int weekDay() const;     // 1 Monday to 7 Sunday

    // "%m/%d/%Y".
    QELString asString() const { return asFormattedString("%m/%d/%Y"); }
    // strftime letters, the time of day being midnight; "" when not valid.
    QELString asFormattedString(const char* format) const;

    QELDate operator+(int days) const { return QELDate(m_julian + days); }
    QELDate operator-(int days) const { return QELDate(m_julian - days); }
    int32_t operator-(const QELDate& o) const { return m_julian - o.m_julian; }
    auto operator<=>(const QELDate&) const = default;

    // Conversions between calendar dates and day numbers.
    static int32_t julianDay(int year, int month, int day);
    static void civil(int32_t julianDay, int& year, int& month, int& day);
    static bool exists(int year, int month, int day);

private:
    int32_t m_julian = 0;
};
