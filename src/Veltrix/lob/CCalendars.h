#pragma once
// The LOB tree's "Calendars" dialog: the calendars and their schedules.
// This console keeps no calendars, so both lists are empty and the dialog
// only shows them: it closes, Delete is not offered, and New and Modify show
// the empty "Calendar Detail" sheet, which only closes as well.
#include "CQELDialog.h"

class CCalendars : public CQELDialog {
public:
    explicit CCalendars(CWnd* pParentWnd = nullptr);

    static constexpr const char* kReadOnlyNote =
        "Calendars are only shown here: this console cannot create, change or delete them.";

    BOOL OnInitDialog() override;
    // New and Modify: the detail sheet, modal, without a parent.
    void OnNewOrModify();
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
};
