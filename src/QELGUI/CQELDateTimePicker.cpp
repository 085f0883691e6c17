/*
 * Converts between the picker's QDateTime and the two time types. The member functions pass their
 * own control to the static ones, which do the work and also accept a null picker. Getters answer
 * with a GDT code, setters with TRUE or FALSE.
 */
#include "CQELDateTimePicker.h"

#include "DateTimePickerWidget.h"
#include "SystemTimeConversion.h"

DateTimePickerWidget* CQELDateTimePicker::Picker() const { return dynamic_cast<DateTimePickerWidget*>(GetWidget()); }

unsigned long CQELDateTimePicker::GetSystemTime(SYSTEMTIME* time) const { return GetSystemTime(Picker(), time); }
unsigned long CQELDateTimePicker::GetSystemTime(QELSystemTime& time) const { return GetSystemTime(Picker(), time); }
int CQELDateTimePicker::SetSystemTime(unsigned long flags, const SYSTEMTIME* time)
{
    return SetSystemTime(Picker(), flags, time);
}
int CQELDateTimePicker::SetSystemTime(const QELSystemTime& time, unsigned long flags)
{
    return SetSystemTime(Picker(), time, flags);
}

unsigned long CQELDateTimePicker::GetSystemTime(const DateTimePickerWidget* p, SYSTEMTIME* time)
{
    // On GDT_ERROR and GDT_NONE the structure is left untouched, so callers must check the code
    // before reading it.
    if (!p || !time) return GDT_ERROR;
    if (!p->HasValue()) return GDT_NONE;
    const QDateTime v = p->Value();
    const QDate d = v.date();
    const QTime t = v.time();
    time->wYear = WORD(d.year());
    time->wMonth = WORD(d.month());
    // Qt counts Monday as 1 to Sunday as 7, while SYSTEMTIME has Sunday as 0: 7 % 7 gives 0 and
    // the other days keep their number.
    time->wDayOfWeek = WORD(d.dayOfWeek() % 7);
    time->wDay = WORD(d.day());
    time->wHour = WORD(t.hour());
    time->wMinute = WORD(t.minute());
    time->wSecond = WORD(t.second());
    time->wMilliseconds = WORD(t.msec());
    return GDT_VALID;
}

unsigned long CQELDateTimePicker::GetSystemTime(const DateTimePickerWidget* p, QELSystemTime& time)
{
    // Cleared first, so that time is null after both GDT_ERROR and GDT_NONE.
    time.setNull();
    if (!p) return GDT_ERROR;
    if (!p->HasValue()) return GDT_NONE;
    time = QDateTimeToSystemTime(p->Value());
    return GDT_VALID;
}

int CQELDateTimePicker::SetSystemTime(DateTimePickerWidget* p, unsigned long flags, const SYSTEMTIME* time)
{
    if (!p) return FALSE;
    // Tested before the null check on time, since clearing the picker needs no time.
    if (flags == GDT_NONE) {
        p->SetNone();
        return TRUE;
    }
    if (!time) return FALSE;
    const QDate d(time->wYear, time->wMonth, time->wDay);
    const QTime t(time->wHour, time->wMinute, time->wSecond, time->wMilliseconds);
    // Rejects dates such as 30 February and leaves the picker as it was; wDayOfWeek is not read.
    if (!d.isValid() || !t.isValid()) return FALSE;
    // The fields are taken as UTC, which has no daylight saving gaps, so each valid date and time
    // exists.
    p->SetValue(QDateTime(d, t, Qt::UTC));
    return TRUE;
}

int CQELDateTimePicker::SetSystemTime(DateTimePickerWidget* p, const QELSystemTime& time, unsigned long flags)
{
    // A null time clears the picker whatever the flags say; the other overload handles a null
    // picker.
    if (time.isNull()) return SetSystemTime(p, GDT_NONE, nullptr);
    if (!p) return FALSE;
    if (flags == GDT_NONE) return SetSystemTime(p, GDT_NONE, nullptr);
    const QDateTime value = SystemTimeToQDateTime(time);
    if (!value.isValid()) return FALSE;
    p->SetValue(value);
    return TRUE;
}

void CQELDateTimePicker::SetFormat(const char* format)
{
    if (DateTimePickerWidget* p = Picker()) p->SetFormat(QString::fromUtf8(format ? format : ""));
}
