#include "StatusTimeText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "QELVariant.h"

QELString StatusTimeText(const QELVariant& v)
{
    if (v.isNull()) return "-";
    QDateTime when;
    if (v.type() == QELV_QELSystemTime) {
        const tagQELSYSTEMTIME st = v.asSystemTime();
        when = QDateTime(QDate(st.year, st.month, st.day), QTime(st.hour, st.minute, st.second));
    } else if (v.type() == QELV_QELDate) {
        when = QDateTime(QDate::fromJulianDay(v.asDate()), QTime(0, 0));
    } else if (v.type() == QELV_QELTime) {
        when = QDateTime::fromSecsSinceEpoch(v.asTime());
    }
    if (!when.isValid()) return "-";
    QString timeFormat = QLocale().timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression("\\s*t+"));
    return QLocale().toString(when.date(), QLocale::ShortFormat).toStdString() + " " +
           QLocale().toString(when.time(), timeFormat).toStdString();
}
