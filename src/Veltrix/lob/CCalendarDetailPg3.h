#pragma once
// Page 3 of the calendar detail sheet, a day-of-week rule: a date range,
// which occurrences (1st to Last) of which weekdays in which months.
// It only shows its empty fields (see CCalendarDetail).
#include "CCalendarDetailPage.h"

class CCalendarDetailPg3 : public CCalendarDetailPage {
    DECLARE_DYNCREATE(CCalendarDetailPg3)
public:
    CCalendarDetailPg3();
    // The help topics of the page's controls.
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
};
