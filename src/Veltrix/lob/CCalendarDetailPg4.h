#pragma once
// Page 4 of the calendar detail sheet, a day-of-month rule: a date range,
// the months, and a day, the last day or every day of the month.
// It only shows its empty fields (see CCalendarDetail).
#include "CCalendarDetailPage.h"

class CCalendarDetailPg4 : public CCalendarDetailPage {
    DECLARE_DYNCREATE(CCalendarDetailPg4)
public:
    CCalendarDetailPg4();
    // The help topics of the page's controls.
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
};
