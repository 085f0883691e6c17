/*
 * Tests each typed character against the three digit ranges before the base edit sees it; 8 is
 * backspace.
 */
#include "CHexEditCtrl.h"

#include "PromptService.h"

void CHexEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    bool hex = (nChar >= '0' && nChar <= '9') || (nChar >= 'A' && nChar <= 'F') || (nChar >= 'a' && nChar <= 'f');
    if (hex || nChar == 8) CEdit::OnChar(nChar, nRepCnt, nFlags);
    else MessageBeep(MB_OK);
}
