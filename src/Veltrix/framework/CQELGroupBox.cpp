/*
 * Claims mouse hits when any of the low three style bits is set.
 */
#include "CQELGroupBox.h"

int CQELGroupBox::OnNcHitTest(QPoint point) {
    if (GetStyle() & 0x7) return HTCLIENT;
    return CButton::OnNcHitTest(point);
}

void CQELGroupBox::OnLButtonDown(UINT, QPoint) {}

void CQELGroupBox::OnLButtonDblClk(UINT, QPoint) {}
