#pragma once
// Page 2 of the calendar detail sheet, a repeating rule: a date range, every
// how many days, weeks or months, and where weekend dates move.
// It only shows its empty fields (see CCalendarDetail).
#include "CCalendarDetailPage.h"

class CCalendarDetailPg2 : public CCalendarDetailPage {
    DECLARE_DYNCREATE(CCalendarDetailPg2)
public:
    CCalendarDetailPg2();
    // The help topics of the page's controls.
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
};
