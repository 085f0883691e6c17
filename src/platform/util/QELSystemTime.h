#pragma once
// A system time as the server sends it: eight 16-bit fields (year, month,
// day of the week with 0 for Sunday, day, hour, minute, second,
// milliseconds), taken as local time. All fields 0 is the null time.
#include <cstdint>
#include <string_view>

#include "QELDate.h"
#include "QELString.h"
#include "QELTime.h"

class QELSystemTime {
public:
    struct Fields {
        int16_t year = 0;
        int16_t month = 0;
        int16_t dayOfWeek = 0;
        int16_t day = 0;
        int16_t hour = 0;
        int16_t minute = 0;
        int16_t second = 0;
        int16_t milliseconds = 0;
    };

    QELSystemTime() = default;  // null
    explicit QELSystemTime(const Fields& f) : m_f(f) {}
    QELSystemTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                  int milliseconds = 0);
    explicit QELSystemTime(const QELDate& date);
    explicit QELSystemTime(const QELTime& time);
    static QELSystemTime now();  // local time, with milliseconds

    bool isNull() const;
    void setNull() { m_f = Fields(); }

    Fields& data() { return m_f; }
    const Fields& data() const { return m_f; }
    int year() const { return m_f.year; }
    int month() const { return m_f.month; }
    int dayOfWeek() const { return m_f.dayOfWeek; }
    int day() const { return m_f.day; }
    int hour() const { return m_f.hour; }
    int minute() const { return m_f.minute; }
    int second() const { return m_f.second; }
    int milliseconds() const { return m_f.milliseconds; }

    // The fields as one number of 100-nanosecond units since 1601-01-01
    // (no time-zone change); 0 for the null time. Orders times correctly.
    int64_t asLongLong() const;
    QELDate asDate() const;
    QELTime asTime() const;

    // strftime letters over the fields, "%t" for the milliseconds; "" for
    // the null time.
    QELString asString(const char* format = "%m/%d/%Y %H:%M:%S") const;
    // Reads "%m/%d/%Y", optionally followed by " %H:%M", ":%S" and
    // ".mmm" or ":mmm". False (the time left null) when the text does not fit
    // or names no real date and time.
    bool fromString(std::string_view text);

    friend bool operator==(const QELSystemTime& a, const QELSystemTime& b) { return a.asLongLong() == b.asLongLong(); }
    friend auto operator<=>(const QELSystemTime& a, const QELSystemTime& b) { return a.asLongLong() <=> b.asLongLong(); }

private:
    Fields m_f;
};
