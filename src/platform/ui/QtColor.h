#pragma once
// A COLORREF as Qt's colour.
#include <QColor>

#include "UiDefs.h"

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
