#pragma once
// The LOB tree's "Discover" dialog: a list of discovery definitions and a
// discovery schedule, with fixed sample rows (the same every time). This
// console neither keeps nor runs discoveries: the dialog only shows them,
// closes without saving anything, and New or Modify show the definition
// form, which is read-only as well.
#include "CQELDialog.h"
#include "CQELListCtrl.h"

class CDiscoverDlg : public CQELDialog {
public:
    explicit CDiscoverDlg(CWnd* pParentWnd = nullptr);

    CQELListCtrl& GetDiscoveryList() { return m_discoveryList; }
    CQELListCtrl& GetScheduleList() { return m_scheduleList; }

    BOOL OnInitDialog() override;
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

private:
    void OnShowDetail();

    CQELListCtrl m_scheduleList;
    CQELListCtrl m_discoveryList;
};
