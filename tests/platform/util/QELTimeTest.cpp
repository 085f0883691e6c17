/*
 * Checks the date, time and system-time classes against values worked out beforehand: day numbers,
 * formatted text, null values and text read back. The fixture fixes the time zone to UTC and the
 * time locale to "C" before each test, because the expected hours and the English day and month
 * names depend on both. The same moment, the last second of January 2001, runs through several
 * tests, so the classes can be compared with one another.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "QELDate.h"
#include "QELSystemTime.h"
#include "QELTime.h"

namespace {

// Local time is UTC and the locale "C" in these tests.
class QELTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        // The text is copied because the setenv below may overwrite or free what getenv pointed
        // to.
        if (tz)
            m_tz = tz;
        setenv("TZ", "UTC", 1);
        // The C library takes up the changed TZ for certain only after tzset, so it follows each
        // change, here and in TearDown.
        tzset();
        std::setlocale(LC_TIME, "C");
    }
    void TearDown() override
    {
        // A TZ that was set but empty differs from one that was not set, so the flag decides and
        // not the text.
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool m_hadTz = false;
    std::string m_tz;
};

}  // namespace

TEST_F(QELTimeTest, DatesAndTheirDayNumbers)
{
    struct Case {
        int y, m, d;
        // Counts days without a gap: 2000-12-31 is 2451910, and 31 days later 2001-01-31 is
        // 2451941.
        int32_t julian;
        int weekDay;  // 1 Monday .. 7 Sunday
        int dayOfYear;
        const char* text;
    } cases[] = {
        {1601, 1, 1, 2305814, 1, 1, "01/01/1601"},
        {1970, 1, 1, 2440588, 4, 1, "01/01/1970"},
        {2000, 2, 29, 2451604, 2, 60, "02/29/2000"},
        {2000, 12, 31, 2451910, 7, 366, "12/31/2000"},
        {2001, 1, 31, 2451941, 3, 31, "01/31/2001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QELDate date(c.y, c.m, c.d);
        ASSERT_TRUE(date.isValid());
        EXPECT_EQ(date.julian(), c.julian);
        EXPECT_EQ(date.weekDay(), c.weekDay);
        EXPECT_EQ(date.dayOfYear(), c.dayOfYear);
        EXPECT_EQ(date.asString(), c.text);
        // The way back: the day number alone must give the same year, month and day.
        QELDate back(c.julian);
        EXPECT_EQ(back.year(), c.y);
        EXPECT_EQ(back.month(), c.m);
        EXPECT_EQ(back.dayOfMonth(), c.d);
    }
    // 2000 is a leap year because 400 divides it; 1900 is divided by 100 but not by 400, so its 29
    // February does not exist.
    for (auto [y, m, d] : {std::tuple{2001, 2, 29}, {1900, 2, 29}, {2000, 13, 1}, {2000, 0, 1}, {2000, 4, 31}})
        EXPECT_FALSE(QELDate(y, m, d).isValid()) << y << "-" << m << "-" << d;
    EXPECT_EQ(QELDate(2001, 1, 31).asFormattedString("%m/%d/%Y %H:%M:%S"), "01/31/2001 00:00:00");
    EXPECT_EQ(QELDate(2001, 2, 29).asString(), "");
    EXPECT_EQ(QELDate(2001, 1, 31) + 1, QELDate(2001, 2, 1));
}

TEST_F(QELTimeTest, TimesInTheirFormats)
{
    // 2001-01-31 lies 11353 days after 1970-01-01: 11353 * 86400 + 86399 = 980985599.
    QELTime t(980985599);  // 2001-01-31 23:59:59 UTC
    EXPECT_EQ(t.asFormattedString("%H:%M:%S"), "23:59:59");
    EXPECT_EQ(t.asFormattedString("%m/%d/%Y"), "01/31/2001");
    EXPECT_EQ(t.asFormattedString("%c"), "Wed Jan 31 23:59:59 2001");
    EXPECT_EQ(t.asString(), "Wed Jan 31 23:59:59 2001");
    EXPECT_EQ(t.date(), QELDate(2001, 1, 31));
    EXPECT_EQ(t.hour(), 23);
    EXPECT_EQ(QELTime(QELDate(2001, 1, 31), 23, 59, 59), t);
}

TEST_F(QELTimeTest, SystemTimesMayBeNull)
{
    QELSystemTime null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.asLongLong(), 0);
    EXPECT_EQ(null.asString(), "");
    EXPECT_EQ(null, QELSystemTime());

    QELSystemTime st(QELTime(980985599));
    EXPECT_FALSE(st.isNull());
    EXPECT_EQ(st.year(), 2001);
    EXPECT_EQ(st.month(), 1);
    EXPECT_EQ(st.day(), 31);
    EXPECT_EQ(st.dayOfWeek(), 3);
    EXPECT_EQ(st.asString(), "01/31/2001 23:59:59");
    EXPECT_EQ(st.asTime().seconds(), 980985599);
    st.setNull();
    EXPECT_TRUE(st.isNull());

    // 100-nanosecond units since 1601.
    EXPECT_EQ(QELSystemTime(1970, 1, 1).asLongLong(), 116444736000000000LL);
    // One millisecond is 10000 units. The 1970 value above is the 134774 days since 1601 times
    // 864000000000 units a day.
    EXPECT_EQ(QELSystemTime(1601, 1, 1, 0, 0, 0, 1).asLongLong(), 10000);
    EXPECT_LT(QELSystemTime(2001, 1, 31, 23, 59, 59, 0), QELSystemTime(2001, 1, 31, 23, 59, 59, 1));
    // The year decides first, although month and day are larger on the left.
    EXPECT_LT(QELSystemTime(2000, 12, 31, 23, 59, 59), QELSystemTime(2001, 1, 1));
    EXPECT_EQ(QELSystemTime(2001, 1, 31, 23, 59, 59, 250).asString(" %m/%d/%Y %H:%M:%S:%t"),
              " 01/31/2001 23:59:59:250");
    // %t is the milliseconds, padded to three digits, and %% a single percent sign.
    EXPECT_EQ(QELSystemTime(2001, 1, 31).asString("100%% %t"), "100% 000");
}

TEST_F(QELTimeTest, SystemTimesFromText)
{
    struct Case {
        const char* text;
        bool ok;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    } cases[] = {
        {"01/31/2001 23:59:59", true, 2001, 1, 31, 23, 59, 59, 0},
        {"1/2/2001", true, 2001, 1, 2, 0, 0, 0, 0},
        {"  01/31/2001 23:59  ", true, 2001, 1, 31, 23, 59, 0, 0},
        {"01/31/2001 23:59:59.250", true, 2001, 1, 31, 23, 59, 59, 250},
        {"01/31/2001 23:59:59:7", true, 2001, 1, 31, 23, 59, 59, 7},
        {"02/30/2001", false},
        {"01/31/2001 24:00:00", false},
        {"01/31/2001 23:60", false},
        {"01/31/2001 23", false},
        {"01/31/2001 23:59 x", false},
        {"2001-01-31", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a valid date, so a null afterwards shows that a failed fromString clears the
        // old value instead of leaving it.
        QELSystemTime st(2000, 1, 1);
        EXPECT_EQ(st.fromString(c.text), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(st.isNull());
            continue;
        }
        EXPECT_EQ(st, QELSystemTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms));
    }
}
