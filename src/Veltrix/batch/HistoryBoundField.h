#pragma once
// The bound fields of the history views: a date-time picker that shows a
// naive model time in the user's locale and gives it back field by field.
// The picker keeps its value as UTC, so a wall-clock time that does not
// exist here (a daylight-saving gap) is kept as the model has it, never
// moved. A null bound clears the picker and locks it.
#include "QELSystemTime.h"

class DateTimePickerWidget;

namespace HistoryBoundField {
// A new picker in the user's locale's short date and a time with seconds.
DateTimePickerWidget* Create();
// Shows the time; a null one locks the field. False when the time is not
// a date of the calendar (the field is then locked and empty).
bool Show(DateTimePickerWidget* field, const QELSystemTime& time);
// The time shown; null when none is or the field is locked.
QELSystemTime Read(const DateTimePickerWidget* field);
// "YYYY-MM-DD hh:mm:ss", the form in which times go to the server; "" for null.
QELString ServerText(const QELSystemTime& time);
}  // namespace HistoryBoundField
