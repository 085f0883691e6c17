#pragma once
// The note list dialog: the note history of a problem (three sample
// entries) beside the fields of a note. It saves nothing, so it only shows:
// close-only, its fields take no input and a note says so.
#include "CQELDialog.h"
#include "CQELListCtrl.h"

class CNoteDlg : public CQELDialog {
public:
    explicit CNoteDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    CQELListCtrl& GetHistoryList() { return m_history; }

    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

private:
    CQELListCtrl m_history;
};
