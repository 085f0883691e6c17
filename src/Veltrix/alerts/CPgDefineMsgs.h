#pragma once
// "States", a page of the object Properties sheet: the messages the object
// carries now (its "Messages"), with alert state and priority, loaded once
// when the page opens. A double click opens the message detail (one at a
// time; an open one shows the row double-clicked), a click moves an open
// detail to the clicked row. The state names and the message definitions
// of the page are shown only. The detail closes before the page goes.
#include <vector>

#include "CExcpMsgListCtrl.h"
#include "CQELPropertyPage.h"
#include "RPQELLOBObj.h"

class CMessageDetail;

class CPgDefineMsgs : public CQELPropertyPage {
public:
    CPgDefineMsgs();
    // The help topics of the page's controls.
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
    ~CPgDefineMsgs() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;

    void OnDblClk();
    void OnClick();
    CExcpMsgListCtrl& GetMessages() { return m_messages; }
    CMessageDetail* GetMessageDetail() const;

private:
    CExcpMsgListCtrl m_messages;
    std::vector<RPQELLOBObj> m_rows;
    HWND m_hDetail = 0;
};
