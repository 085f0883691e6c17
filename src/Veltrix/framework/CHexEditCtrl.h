#pragma once
// An edit field that takes the hexadecimal digits 0-9, A-F, a-f and backspace.
#include "CEdit.h"

class CHexEditCtrl : public CEdit {
public:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};
