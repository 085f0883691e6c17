#pragma once
// File New of LOB views: asks for the name of the new view. OK is enabled
// only while the name field holds something. With a create call set, OK
// makes the view: a refused creation keeps the dialog open with the name
// typed; else the caller makes it after OK.
#include <functional>

#include "CQELDialog.h"

class CNewLob : public CQELDialog {
public:
    explicit CNewLob(CWnd* pParent = nullptr);

    QELString GetViewName() const { return m_strViewName; }
    // Makes the view of the name typed (after the caller's report of a
    // refusal); false keeps the dialog open.
    std::function<bool(const QELString& name)> m_create;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

private:
    QELString m_strViewName;
};
