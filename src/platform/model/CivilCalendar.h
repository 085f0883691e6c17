#pragma once
// Calendar arithmetic behind the date and time values of the model:
// a date travels as its Julian day number (1 January 1970 is 2440588), a
// time as the seconds since 1 January 1970 00:00:00 UTC. Proleptic
// Gregorian calendar.
#include <cstdint>

namespace CivilCalendar {
constexpr int32_t kJulianDayOfUnixEpoch = 2440588;

struct Date {
    int year;
    int month; // 1 to 12
    int day;   // 1 to 31
};

// Days since 1970-01-01 of a civil date, and back.
int64_t daysFromCivil(int year, int month, int day);
Date civilFromDays(int64_t days);
// 0 Sunday to 6 Saturday.
int weekday(int64_t daysSinceEpoch);
bool valid(int year, int month, int day);

inline int32_t julianDay(int year, int month, int day)
{
    return static_cast<int32_t>(daysFromCivil(year, month, day) + kJulianDayOfUnixEpoch);
}
inline Date fromJulianDay(int32_t jd) { return civilFromDays(int64_t(jd) - kJulianDayOfUnixEpoch); }
} // namespace CivilCalendar
