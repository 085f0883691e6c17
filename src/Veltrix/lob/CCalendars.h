#pragma once
// The LOB tree's "Calendars" dialog: the calendars and their schedules.
// This console keeps no calendars, so both lists are empty and the dialog
// only shows them: it closes, and New, Modify and Delete are not offered.
#include "CQELDialog.h"

class CCalendars : public CQELDialog {
public:
    explicit CCalendars(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
};
