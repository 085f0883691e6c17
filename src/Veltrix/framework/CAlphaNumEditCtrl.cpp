/*
 * Checks typed characters one at a time before the base edit sees them.
 */
#include "CAlphaNumEditCtrl.h"

#include <QChar>

#include "PromptService.h"

bool CAlphaNumEditCtrl::IsAlphaNum(UINT ch) {
    if (ch < 0x80) return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    // Beyond ASCII, letters and digits of other scripts pass too.
    return QChar::isLetterOrNumber(static_cast<char32_t>(ch));
}

void CAlphaNumEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (IsAlphaNum(nChar) || nChar == 8) CEdit::OnChar(nChar, nRepCnt, nFlags);
    else MessageBeep(MB_OK);
}
