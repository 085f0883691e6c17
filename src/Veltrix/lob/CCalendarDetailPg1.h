#pragma once
// Page 1 of the calendar detail sheet, the calendar's entries: a calendar
// and the list of its dates.
// It only shows its empty fields (see CCalendarDetail).
#include "CCalendarDetailPage.h"

class CCalendarDetailPg1 : public CCalendarDetailPage {
    DECLARE_DYNCREATE(CCalendarDetailPg1)
public:
    CCalendarDetailPg1();
    // The help topics of the page's controls.
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
};
