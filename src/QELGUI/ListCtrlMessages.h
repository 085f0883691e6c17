#pragma once
// The registered messages of the list controls, registered by name when the
// library is loaded.
#include "UiDefs.h"

namespace ListCtrlMessages {
extern const UINT QELM_GETOWNER_LISTCTRL;
extern const UINT QELM_REQUESTOBJCHANGE;
extern const UINT QELM_LC_SETNOTIFYWND;
extern const UINT QELM_LC_GETROWSTATUS;
extern const UINT QELM_LC_NEXTROW;
extern const UINT QELM_LC_PREVROW;
extern const UINT QEL_LCN_UPDATEDHEADERWIDTH;
extern const UINT QELM_DISPLAYNEWDATA;
extern const UINT WM_QEL_RBUTTONDOWN;
extern const UINT WM_QEL_BEGINDRAG;  // wParam: the row dragged
} // namespace ListCtrlMessages

// Row status written by QELM_LC_GETROWSTATUS, QELM_LC_NEXTROW and QELM_LC_PREVROW.
enum ListCtrlRowStatus : int32_t {
    LCRS_NOSTEP = 0,   // no row or one row
    LCRS_FIRST = 1,    // the focused row is the first: only a step down
    LCRS_LAST = 2,     // the focused row is the last: only a step up
    LCRS_MIDDLE = 4,   // any other case: both steps
};
