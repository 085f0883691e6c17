#pragma once
// File Open of LOB views: lists the LOB views of the console's LOB
// container by name, shows the name of the chosen one, and asks whether it
// opens as a tree view or as a hyper view ("Open As:").
#include <vector>

#include "CQELDialog.h"
#include "RPQELLOBObj.h"

class COpenLob : public CQELDialog {
public:
    explicit COpenLob(CWnd* pParent = nullptr);

    // The chosen LOB view after OK; null when none was chosen.
    QELLOBObj* GetSelectedContainer() const { return m_pChosen; }
    // 0: tree view, 1: hyper view.
    int GetOpenAsIndex() const { return m_nOpenAs; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

private:
    void FillViews();
    void OnSelectView();

    std::vector<RPQELLOBObj> m_views;  // the list's objects, in its order
    QELLOBObj* m_pChosen = nullptr;
    int m_nOpenAs = 0;
};
