#pragma once
// An edit field for mainframe application ids: letters, digits, the national
// characters '#', '$' and '@', and backspace.
#include "CAlphaNumEditCtrl.h"

class CMVSApplIDEditCtrl : public CAlphaNumEditCtrl {
public:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};
