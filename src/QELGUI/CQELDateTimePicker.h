#pragma once
// A window object over a date-time picker control (DateTimePickerWidget)
// that exchanges SYSTEMTIME and QELSystemTime values with it.
#include "CWnd.h"
#include "QELSystemTime.h"

class DateTimePickerWidget;

// Picker codes: a date is shown, none is (check box cleared), failure.
enum : unsigned long { GDT_VALID = 0, GDT_NONE = 1, GDT_ERROR = 0xFFFFFFFFul };

class CQELDateTimePicker : public CWnd {
public:
    unsigned long GetSystemTime(SYSTEMTIME* time) const;
    // Null when the picker shows no date.
    unsigned long GetSystemTime(QELSystemTime& time) const;
    int SetSystemTime(unsigned long flags, const SYSTEMTIME* time);
    int SetSystemTime(const SYSTEMTIME* time, unsigned long flags) { return SetSystemTime(flags, time); }
    int SetSystemTime(const QELSystemTime& time, unsigned long flags);
    void SetFormat(const char* format);

    DateTimePickerWidget* Picker() const;

    // The same on a picker control without a window object.
    static unsigned long GetSystemTime(const DateTimePickerWidget* picker, SYSTEMTIME* time);
    static unsigned long GetSystemTime(const DateTimePickerWidget* picker, QELSystemTime& time);
    static int SetSystemTime(DateTimePickerWidget* picker, unsigned long flags, const SYSTEMTIME* time);
    static int SetSystemTime(DateTimePickerWidget* picker, const QELSystemTime& time, unsigned long flags);
};
