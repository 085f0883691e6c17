#pragma once
// Automation dates (DATE: days since 30 December 1899, the time of day as
// the fraction; before that day the fraction still counts forward from
// midnight, so -1.25 is 29 December 1899 06:00) and their calendar fields.
// Years 100 to 9999 are valid; milliseconds are not kept.
#include <string>
#include <string_view>

#include "AutomationTypes.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;      // 1 to 12
    WORD wDayOfWeek;  // 0 Sunday to 6 Saturday
    WORD wDay;        // 1 to 31
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// False (the DATE untouched) for fields out of range or a day the month lacks.
bool SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* date);
// Rounds to the second; false for a DATE outside the valid years.
bool VariantTimeToSystemTime(DATE date, SYSTEMTIME* st);
// The current local time.
void GetLocalTime(SYSTEMTIME* st);

// "MM/DD/YYYY HH:MM:SS"; the date alone when the time is midnight, the time
// alone when the date is 30 December 1899. Empty for an invalid DATE.
std::string VariantTimeToText(DATE date);
// Reads "M/D/YYYY[ H:MM[:SS]]", "YYYY-MM-DD[( |T)HH:MM[:SS]]" or
// "H:MM[:SS]" (blanks around are ignored); false for anything else.
bool VariantTimeFromText(std::string_view text, DATE& date);
