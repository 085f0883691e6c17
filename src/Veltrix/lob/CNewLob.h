#pragma once
// File New of LOB views: asks for the name of the new view. OK is enabled
// only while the name field holds something; the caller makes the view
// after OK.
#include "CQELDialog.h"

class CNewLob : public CQELDialog {
public:
    explicit CNewLob(CWnd* pParent = nullptr);

    QELString GetViewName() const { return m_strViewName; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

private:
    QELString m_strViewName;
};
