#pragma once
// The text a list cell shows for an attribute field, by value type (the
// column's, or the field's own when the column gives 0):
//  - 8 date, 10 time, 13 date and time: the value is written as
//    "%m/%d/%Y %H:%M:%S", read back as a time stamp and shown in the user's
//    short date form, time form, or both with one blank between; an empty
//    text or a null time shows "-";
//  - 11 link attribute: the text of the attribute the link refers to, or ""
//    when it names none or cannot be followed;
//  - any other type: the value's text.
#include "QELString.h"
#include "QELXmitRecords.h"

class QELVField;
class QELSystemTime;

namespace ListCellText {
QELString FieldText(const QELVField& field, tagQELVARIANT_TYPE type);
// The user's forms of a time stamp's date and time of day.
QELString ShortDate(const QELSystemTime& t);
QELString TimeOfDay(const QELSystemTime& t);
// A date stored as text ("2026-12-14") and a time of day stored as text
// ("08:15:30") in the user's forms; a text of another form as it stands.
QELString StoredDateText(const QELString& stored);
QELString StoredTimeText(const QELString& stored);
} // namespace ListCellText
