#pragma once
// A point in time in whole seconds since 1970-01-01 00:00:00 UTC; its
// calendar fields and texts are in the local time zone.
#include <cstdint>

#include "QELDate.h"
#include "QELString.h"

class QELTime {
public:
    QELTime();  // now
    explicit QELTime(int64_t secondsSince1970) : m_seconds(secondsSince1970) {}
    // The local time of day on a date.
    QELTime(const QELDate& date, int hour = 0, int minute = 0, int second = 0);

    int64_t seconds() const { return m_seconds; }
    int hour() const;
    int minute() const;
    int second() const;
    QELDate date() const;

    // The local date-and-time form of the locale ("%c").
    QELString asString() const { return asFormattedString("%c"); }
    // strftime letters in local time, e.g. "%H:%M:%S" or "%m/%d/%Y %H:%M:%S".
    QELString asFormattedString(const char* format) const;

    QELTime operator+(int64_t s) const { return QELTime(m_seconds + s); }
    int64_t operator-(const QELTime& o) const { return m_seconds - o.m_seconds; }
    auto operator<=>(const QELTime&) const = default;

private:
    bool local(struct tm& out) const;
    int64_t m_seconds = 0;
};
