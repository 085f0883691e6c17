#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <QLocale>

#include "SystemTimeConversion.h"

namespace {

// Central European time: 02:00 to 03:00 on 29 March 2026 does not exist.
struct BerlinZone {
    BerlinZone()
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    ~BerlinZone()
    {
        unsetenv("TZ");
        tzset();
    }
};

TEST(SystemTimeConversion, KeepsTheFieldsAndTheMillisecondsInTheGivenSpec)
{
    BerlinZone zone;
    struct Case {
        const char* what;
        QELSystemTime time;
        Qt::TimeSpec spec;
        QDateTime expected;  // invalid: no date and time
    } cases[] = {
        {"null time", QELSystemTime(), Qt::UTC, QDateTime()},
        {"null time, local", QELSystemTime(), Qt::LocalTime, QDateTime()},
        {"milliseconds kept", QELSystemTime(2026, 12, 14, 8, 30, 5, 250), Qt::UTC,
         QDateTime(QDate(2026, 12, 14), QTime(8, 30, 5, 250), Qt::UTC)},
        {"local time", QELSystemTime(2026, 7, 1, 23, 59, 59, 999), Qt::LocalTime,
         QDateTime(QDate(2026, 7, 1), QTime(23, 59, 59, 999), Qt::LocalTime)},
        {"in the gap of the clocks, as written", QELSystemTime(2026, 3, 29, 2, 30, 0, 500), Qt::UTC,
         QDateTime(QDate(2026, 3, 29), QTime(2, 30, 0, 500), Qt::UTC)},
        {"no such day", QELSystemTime(2027, 2, 29, 12, 0, 0), Qt::UTC, QDateTime()},
        {"no such hour", QELSystemTime(2026, 1, 6, 24, 0, 0), Qt::UTC, QDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QDateTime got = SystemTimeToQDateTime(c.time, c.spec);
        ASSERT_EQ(got.isValid(), c.expected.isValid());
        if (!got.isValid()) continue;
        EXPECT_EQ(got.timeSpec(), c.spec);
        EXPECT_EQ(got.date(), c.expected.date());
        EXPECT_EQ(got.time(), c.expected.time());
        EXPECT_EQ(got, c.expected);
    }
    // The same wall-clock time in UTC and in summer time here: an instant
    // two hours apart.
    const QELSystemTime summer(2026, 7, 1, 12, 0, 0);
    EXPECT_EQ(SystemTimeToQDateTime(summer, Qt::LocalTime).secsTo(SystemTimeToQDateTime(summer, Qt::UTC)), 7200);
}

// A QDateTime back to the model's fields: the fields as written whatever
// the time spec, the gap's time kept, no time for an invalid value.
TEST(SystemTimeConversion, ReadsTheFieldsBackAsTheyWereWritten)
{
    BerlinZone zone;
    const QELSystemTime gap(2026, 3, 29, 2, 30, 0, 500);
    const QELSystemTime back = QDateTimeToSystemTime(SystemTimeToQDateTime(gap));
    EXPECT_EQ(back, gap);
    EXPECT_EQ(back.dayOfWeek(), 0);  // a Sunday
    const QELSystemTime local = QDateTimeToSystemTime(QDateTime(QDate(2026, 7, 1), QTime(23, 59, 59), Qt::LocalTime));
    EXPECT_EQ(local, QELSystemTime(2026, 7, 1, 23, 59, 59));
    EXPECT_TRUE(QDateTimeToSystemTime(QDateTime()).isNull());
}

// A model time in the operator's form: a day-first reader reads the day
// first, a month-first one the month; no time, no text.
TEST(SystemTimeConversion, ShowsATimeInTheLocalesForm)
{
    BerlinZone zone;
    const QELSystemTime cycle(2026, 1, 6, 6, 0, 0);
    struct Case {
        QLocale locale;
        const char* shown;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "06/01/2026 06:00:00"},
        {QLocale(QLocale::German, QLocale::Germany), "06.01.26 06:00:00"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/6/26 6:00:00\u202fAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QString expected = QString::fromUtf8(c.shown);
        expected.replace("\\u202f", QString(QChar(0x202f)));
        const QString shown = SystemTimeText(cycle, c.locale);
        // The blank before AM is the locale's own (narrow or not).
        EXPECT_EQ(QString(shown).replace(QChar(0x202f), ' '), QString(expected).replace(QChar(0x202f), ' '));
    }
    const QLocale dayFirst(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(SystemTimeText(QELSystemTime(2026, 3, 29, 2, 30, 0), dayFirst), "29/03/2026 02:30:00");  // the gap
    EXPECT_EQ(SystemTimeText(QELSystemTime(), dayFirst), "");
    EXPECT_EQ(SystemTimeText(QELSystemTime(2027, 2, 29), dayFirst), "");
}

}  // namespace
