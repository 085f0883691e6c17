#pragma once
// "Discovery Detail": the form of one discovery definition. This console
// keeps no definitions: the form is empty, takes no input and only closes.
#include "CQELDialog.h"

class CDiscoverDetailDlg : public CQELDialog {
public:
    explicit CDiscoverDetailDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
};
