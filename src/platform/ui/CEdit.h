#pragma once
// An edit control (QLineEdit) bound to a window object.
#include "CWnd.h"

class QLineEdit;

class CEdit : public CWnd {
public:
    QLineEdit* GetEdit() const;
    void SetSel(int start, int end);   // end -1: to the end of the text
    void SetReadOnly(BOOL bReadOnly = TRUE);
    void LimitText(int nChars);
};
