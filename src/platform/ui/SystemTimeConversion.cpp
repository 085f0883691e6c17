/*
 * Converts between the model's time fields and QDateTime, and writes a time with a format derived
 * from the locale. SystemTimeText goes through UTC, so a time the local clocks skip still gets its
 * text.
 */
#include "SystemTimeConversion.h"

#include <QRegularExpression>

QDateTime SystemTimeToQDateTime(const QELSystemTime& time, Qt::TimeSpec spec)
{
    if (time.isNull()) return QDateTime();
    const QDate date(time.year(), time.month(), time.day());
    const QTime clock(time.hour(), time.minute(), time.second(), time.milliseconds());
    // Checking the parts separately turns fields such as 30 February into an invalid result.
    if (!date.isValid() || !clock.isValid()) return QDateTime();
    return QDateTime(date, clock, spec);
}

QELSystemTime QDateTimeToSystemTime(const QDateTime& value)
{
    // date() and time() of a QDateTime in a gap of its zone are not the
    // fields it was made of; the naive fields are kept in UTC.
    if (!value.isValid()) return QELSystemTime();
    const QDate d = value.date();
    const QTime t = value.time();
    QELSystemTime out(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
    // Qt counts Monday as 1 to Sunday as 7; the remainder makes Sunday 0 and leaves the others.
    out.data().dayOfWeek = int16_t(d.dayOfWeek() % 7);
    return out;
}

QString LocaleDateFormat(const QLocale& locale) { return locale.dateFormat(QLocale::ShortFormat); }

QString LocaleTimeFormat(const QLocale& locale)
{
    QString f = locale.timeFormat(QLocale::ShortFormat);
    f.remove(QRegularExpression("\\s*t+"));
    // Seconds follow the minutes, before an AM/PM mark: "h:mm AP" becomes "h:mm:ss AP".
    if (!f.contains('s')) f.replace(QRegularExpression("(m+)"), "\\1:ss");
    return f.trimmed();
}

QString LocaleDateTimeFormat(const QLocale& locale) { return LocaleDateFormat(locale) + ' ' + LocaleTimeFormat(locale); }

QString SystemTimeText(const QELSystemTime& time, const QLocale& locale)
{
    const QDateTime value = SystemTimeToQDateTime(time, Qt::UTC);
    if (!value.isValid()) return QString();
    return locale.toString(value, LocaleDateTimeFormat(locale));
}
