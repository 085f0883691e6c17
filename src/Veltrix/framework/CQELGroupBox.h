#pragma once
// A group box that takes the mouse itself instead of letting it through to
// the windows below; left clicks on it do nothing.
#include "CButton.h"

class CQELGroupBox : public CButton {
public:
    int OnNcHitTest(QPoint point) override;
    void OnLButtonDown(UINT nFlags, QPoint point) override;
    void OnLButtonDblClk(UINT nFlags, QPoint point) override;
};
