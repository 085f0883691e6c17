/*
 * Lets three more characters through and leaves the rest to the alphanumeric filter.
 */
#include "CMVSApplIDEditCtrl.h"

void CMVSApplIDEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Calls CEdit directly, because the alphanumeric filter would drop these three with a beep.
    if (nChar == '#' || nChar == '$' || nChar == '@') CEdit::OnChar(nChar, nRepCnt, nFlags);
    else CAlphaNumEditCtrl::OnChar(nChar, nRepCnt, nFlags);
}
