#pragma once
// The base of the four calendar detail pages: a page that only shows its
// empty fields. Every control takes no input and the page says why (this
// console keeps no calendars; see CCalendarDetail).
#include "CQELPropertyPage.h"

class CCalendarDetailPage : public CQELPropertyPage {
    DECLARE_DYNAMIC(CCalendarDetailPage)
public:
    explicit CCalendarDetailPage(UINT nIDTemplate) : CQELPropertyPage(nIDTemplate, 0) {}

    BOOL OnInitDialog() override;
};
