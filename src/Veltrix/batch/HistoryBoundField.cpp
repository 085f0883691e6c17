#include "HistoryBoundField.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLocale>

#include <cstdio>

#include "DateTimePickerWidget.h"
#include "SystemTimeConversion.h"

namespace HistoryBoundField {

DateTimePickerWidget* Create()
{
    auto* field = new DateTimePickerWidget;
    field->Edit()->setTimeSpec(Qt::UTC);
    field->Edit()->setDisplayFormat(LocaleDateTimeFormat());
    field->SetNone();
    return field;
}

bool Show(DateTimePickerWidget* field, const QELSystemTime& time)
{
    if (!field) return false;
    const QDateTime value = SystemTimeToQDateTime(time, Qt::UTC);
    const bool valid = value.isValid();
    if (valid) {
        field->SetValue(value);
    } else {
        // No time to read: the field shows none rather than the last one.
        field->Edit()->setSpecialValueText(" ");
        field->Edit()->setDateTime(field->Edit()->minimumDateTime());
        field->SetNone();
    }
    // Locked: the box cannot be ticked and the time cannot be typed.
    field->setEnabled(valid);
    return valid || time.isNull();
}

QELSystemTime Read(const DateTimePickerWidget* field)
{
    if (!field || !field->isEnabled() || !field->HasValue()) return QELSystemTime();
    QELSystemTime time = QDateTimeToSystemTime(field->Value());
    time.data().milliseconds = 0;  // a bound to the second
    return time;
}

QELString ServerText(const QELSystemTime& time)
{
    if (time.isNull()) return QELString();
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year(), time.month(), time.day(),
                  time.hour(), time.minute(), time.second());
    return text;
}

}  // namespace HistoryBoundField
