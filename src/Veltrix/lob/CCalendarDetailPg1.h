#pragma once
// Page 1 of the calendar detail sheet, the calendar's entries: a calendar
// and the list of its dates.
// It only shows its empty fields (see CCalendarDetail).
#include "CCalendarDetailPage.h"

class CCalendarDetailPg1 : public CCalendarDetailPage {
    DECLARE_DYNCREATE(CCalendarDetailPg1)
public:
    CCalendarDetailPg1();
};
