#pragma once
// "Message Detail": one current message of an object field by field; it
// follows the selection of the messages list that owns it (Next and
// Previous step that list). Alert state and priority read as the list reads
// them ("Info" for a message without alert state that has a priority).
#include "CQELDetailDlg.h"
#include "QELAttributeContainer.h"
#include "RPQELLOBObj.h"

class CMessageDetail : public CQELDetailDlg {
public:
    CMessageDetail(UINT nNotifyID, CWnd* pParent);

    BOOL OnInitDialog() override;
    LRESULT OnDisplayNewData(WPARAM wParam, LPARAM lParam) override;
    const QELAttributeContainer* Shown() const;

private:
    RPQELLOBObj m_shown;  // held, so that another row can never take its place unseen
};
