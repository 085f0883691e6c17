#pragma once
// An edit control whose Delete key clears the selected text (it posts
// itself WM_CLEAR on key down and key up instead of the default handling);
// with nothing selected, Delete deletes nothing.
#include "CEdit.h"

constexpr UINT WM_CLEAR = 0x0303;

class QELEditCtrl : public CEdit {
public:
    QELEditCtrl();

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;
};
