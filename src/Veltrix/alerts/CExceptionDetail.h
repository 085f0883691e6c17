#pragma once
// The modeless "Exception Detail" window: every field of one exception of
// an object (name, alert state, priority, occurrences, date, time, sequence
// number, description). The object's exceptions page opens it and feeds it
// the selected row; Next and Previous walk through the page's list. The
// occurrence count is read again from the server for each row shown.
//
// The row shown is held as a counted reference, so that a list reloaded
// meanwhile leaves nothing dangling; the notify id stays the one given.
#include "CQELDetailDlg.h"
#include "RPQELLOBObj.h"

class QELAttributeContainer;

class CExceptionDetail : public CQELDetailDlg {
public:
    enum : UINT { IDD = 263 };
    enum : int {
        IDC_NAME = 2236, IDC_CATEGORY = 2240, IDC_ALERT_STATE = 2245, IDC_PRIORITY = 2244, IDC_OCCURRENCES = 2242,
        IDC_DATE = 2237, IDC_TIME = 2238, IDC_SEQUENCE = 2243, IDC_DESCRIPTION = 2239, IDC_HELP_BUTTON = 2241
    };

    CExceptionDetail(UINT nNotifyID, CWnd* pParentWnd);
    ~CExceptionDetail() override;

    BOOL OnInitDialog() override;
    LRESULT OnDisplayNewData(WPARAM wParam, LPARAM lParam) override;

    QELLOBObj* GetRow() const { return m_row.get(); }

private:
    RPQELLOBObj m_row;
};
