#pragma once
// The list of an object's exceptions: an alert list whose rows of one
// (alert state, priority) pair are highlighted on request, posted as
// WM_QEL_DISPLAY_ALERTSTATE_PRIORITY with lParam MAKELPARAM(alert state,
// priority) by the count boxes of the exceptions and child-events pages.
// A new pair redraws exactly the rows of the old and the new pair; the
// same pair again changes nothing. The highlight stays across reloads.
#include "CExcpMsgListCtrl.h"

extern const UINT WM_QEL_DISPLAY_ALERTSTATE_PRIORITY;

class CExceptionListCtrl : public CExcpMsgListCtrl {
public:
    CExceptionListCtrl();
    ~CExceptionListCtrl() override;

    LRESULT OnDisplayAlertStatePriority(WPARAM wParam, LPARAM lParam);

protected:
    // Redraws one row.
    virtual void RedrawRow(int item);
};
