/*
 * Turns attribute values into cell text in the user's locale. Dates and times take a detour:
 * stampText writes the value as text, readStamp parses that into a QELSystemTime, and ShortDate
 * and TimeOfDay format the result. Links are followed to their target field, and other types give
 * their plain text. Failures end in "-" or an empty string and not in an exception on the date,
 * time and link paths guarded here.
 */
#include "ListCellText.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "QELException.h"
#include "QELLinkAttribute.h"
#include "QELSystemTime.h"
#include "QELVField.h"
#include "SystemTimeConversion.h"

namespace {

constexpr const char* kStampFormat = "%m/%d/%Y %H:%M:%S";

// The two flags say which value types are written with kStampFormat; the rest use their own text.
// A time value in a date column (dates only) therefore goes through asString, and readStamp
// decides whether that is a usable stamp.
QELString stampText(const QELVariant& v, bool dates, bool times)
{
    if (v.isNull())
        return QELString();
    try {
        if (dates && v.type() == QELV_QELDate)
            return v.asQELDate().asFormattedString(kStampFormat);
        if (times && v.type() == QELV_QELTime)
            return v.asQELTime().asFormattedString(kStampFormat);
    } catch (...) {
        // The empty text makes readStamp return false, so the cell shows "-".
        return QELString();
    }
    return v.asString();
}

// Reads the text as a time stamp; false for an empty text or a null time.
bool readStamp(const QELString& text, QELSystemTime& t)
{
    if (text.empty())
        return false;
    return t.fromString(text) && !t.isNull();
}

} // namespace

QELString ListCellText::ShortDate(const QELSystemTime& t)
{
    QDate d(t.year(), t.month(), t.day());
    if (!d.isValid())
        return "-";
    return QLocale().toString(d, LocaleDateFormat()).toStdString();
}

QELString ListCellText::TimeOfDay(const QELSystemTime& t)
{
    // Midnight, 0:00:00, is a valid QTime and is shown as a time, not as "-".
    QTime tm(t.hour(), t.minute(), t.second());
    if (!tm.isValid())
        return "-";
    return QLocale().toString(tm, LocaleTimeFormat()).toStdString();
}

QELString ListCellText::StoredDateText(const QELString& stored)
{
    const QDate d = QDate::fromString(QString::fromStdString(stored), Qt::ISODate);
    // Unlike ShortDate, this gives no "-": an empty or unreadable text comes back unchanged.
    return d.isValid() ? QELString(QLocale().toString(d, LocaleDateFormat()).toStdString()) : stored;
}

QELString ListCellText::StoredTimeText(const QELString& stored)
{
    const QTime t = QTime::fromString(QString::fromStdString(stored), Qt::ISODate);
    return t.isValid() ? QELString(QLocale().toString(t, LocaleTimeFormat()).toStdString()) : stored;
}

QELString ListCellText::FieldText(const QELVField& field, tagQELVARIANT_TYPE type)
{
    const QELVariant& v = field.value();
    // From here on type is the form to show, which may differ from v.type(); the cases below must
    // cope with a value of another type.
    if (type == QELV_NONE)
        type = v.type();
    switch (type) {
    case QELV_QELLinkAttribute: {
        QELLinkAttribute link;
        // For a value of another type the link stays as constructed, and the test below decides
        // whether it names an attribute.
        if (v.type() == QELV_QELLinkAttribute || v.type() == QELV_QELString)
            link = v.text();
        if (link.asString().empty() || link.attrID() == 0xFFFFFFFFu)
            return QELString();
        try {
            // The conversion to a field is what follows the link, and it can throw. The target's
            // text is read inside the same try, so a failure there also gives an empty cell.
            const QELVField& target = link;
            return target.asString();
        } catch (...) {
            return QELString();
        }
    }
    case QELV_QELDate: {
        QELSystemTime t;
        if (!readStamp(stampText(v, true, false), t))
            return "-";
        return ShortDate(t);
    }
    case QELV_QELTime: {
        QELSystemTime t;
        if (!readStamp(stampText(v, false, true), t))
            return "-";
        return TimeOfDay(t);
    }
    case QELV_QELSystemTime: {
        QELSystemTime t;
        // Both flags are set, so a pure date or a pure time value is also written in the stamp
        // format before it is read back.
        if (!readStamp(stampText(v, true, true), t))
            return "-";
        QELString s = ShortDate(t);
        s.append(' ');
        s.append(TimeOfDay(t));
        return s;
    }
    default:
        return v.asString();
    }
}
