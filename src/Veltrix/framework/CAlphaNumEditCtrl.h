#pragma once
// An edit field that takes letters, digits and backspace; any other typed
// character is dropped with a beep. Pasted text is not filtered.
#include "CEdit.h"

class CAlphaNumEditCtrl : public CEdit {
public:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    static bool IsAlphaNum(UINT ch);
};
