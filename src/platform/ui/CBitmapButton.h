#pragma once
// A push button that shows pictures in place of its text: the bitmaps
// named for its states, up (shown at rest), down (while pressed), focused
// and disabled; all but up are optional (a missing disabled picture is the
// up picture greyed). AutoLoad binds a button of a dialog and takes the
// names from the button's text followed by "U", "D", "F" and "X"; the
// text then becomes the button's tooltip and is not shown.
#include <QPixmap>

#include "CButton.h"

class CBitmapButton : public CButton {
public:
    // FALSE when there is no button or no up picture of that name.
    BOOL LoadBitmaps(const char* up, const char* down = nullptr, const char* focus = nullptr,
                     const char* disabled = nullptr);
    BOOL AutoLoad(int id, CWnd* parent);
    // The button as large as its picture and its frame.
    void SizeToContent();

private:
    QPixmap m_up;
};
