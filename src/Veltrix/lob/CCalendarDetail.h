#pragma once
// The "Calendar Detail" sheet that New and Modify of the Calendars dialog
// open: the calendar's entries, a repeating rule, a day-of-week rule and a
// day-of-month rule. This console keeps no calendars, so the sheet shows
// its empty pages and only closes: it has no OK and no Apply.
#include "CQELPropertySheet.h"

class CCalendarDetail : public CQELPropertySheet {
public:
    CCalendarDetail(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    CCalendarDetail(const char* pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;
};
