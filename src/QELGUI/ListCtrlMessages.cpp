/*
 * Defines the message numbers of the list controls by registering each name at start-up. The
 * numbers are known only at run time, so they cannot be case labels; compare them with if.
 */
#include "ListCtrlMessages.h"

#include "WindowMessages.h"

namespace ListCtrlMessages {
// The header's extern declarations give these constants external linkage; a namespace-scope const
// without one would be private to this file.
const UINT QELM_GETOWNER_LISTCTRL = RegisterWindowMessage("QELM_GETOWNER_LISTCTRL");
const UINT QELM_REQUESTOBJCHANGE = RegisterWindowMessage("QELM_REQUESTOBJCHANGE");
const UINT QELM_LC_SETNOTIFYWND = RegisterWindowMessage("QELM_LC_SETNOTIFYWND");
const UINT QELM_LC_GETROWSTATUS = RegisterWindowMessage("QELM_LC_GETROWSTATUS");
const UINT QELM_LC_NEXTROW = RegisterWindowMessage("QELM_LC_NEXTROW");
const UINT QELM_LC_PREVROW = RegisterWindowMessage("QELM_LC_PREVROW");
const UINT QEL_LCN_UPDATEDHEADERWIDTH = RegisterWindowMessage("QEL_LCN_UPDATEDHEADERWIDTH");
const UINT QELM_DISPLAYNEWDATA = RegisterWindowMessage("QELM_DISPLAYNEWDATA");
const UINT WM_QEL_RBUTTONDOWN = RegisterWindowMessage("WM_QEL_RBUTTONDOWN");
const UINT WM_QEL_BEGINDRAG = RegisterWindowMessage("WM_QEL_BEGINDRAG");
} // namespace ListCtrlMessages
