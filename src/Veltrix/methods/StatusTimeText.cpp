/*
 * Brings a system time, a date or a time to one QDateTime and formats it by the user's locale.
 */
#include "StatusTimeText.h"

#include <QDateTime>
#include <QLocale>

#include "QELVariant.h"
#include "SystemTimeConversion.h"

QELString StatusTimeText(const QELVariant& v)
{
    if (v.isNull()) return "-";
    QDateTime when;
    if (v.type() == QELV_QELSystemTime) {
        when = SystemTimeToQDateTime(v.asQELSystemTime());
    } else if (v.type() == QELV_QELDate) {
        // A date alone is shown as its midnight.
        when = QDateTime(QDate::fromJulianDay(v.asDate()), QTime(0, 0));
    } else if (v.type() == QELV_QELTime) {
        when = QDateTime::fromSecsSinceEpoch(v.asTime());
    }
    // Values of other types arrive here too, since a default QDateTime is invalid.
    if (!when.isValid()) return "-";
    return QLocale().toString(when, LocaleDateTimeFormat()).toStdString();
}
