#pragma once
// A static control (text or picture, a QLabel) bound to a window object.
#include <QPixmap>

#include "CWnd.h"

class CStatic : public CWnd {
public:
    void SetBitmap(const QPixmap& bitmap);
    QPixmap GetBitmap() const;
};
