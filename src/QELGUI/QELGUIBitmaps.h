#pragma once
// The control library's own bitmaps, by resource id: the default object
// image (129) and the state overlays (229 owned marker, 114 and 644 state 2,
// 113 and 643 state 3). Our own artwork, painted on first use; magenta
// (0xFF00FF) marks the transparent parts. Safe on any thread.
#include <QImage>

// Null for an id the library does not have.
QImage QELGUIBitmap(unsigned int id);

// A bitmap resource as the image functions look it up: the program's own
// bitmaps first (see QELSetProgramBitmaps), then the library's. Null when
// neither has the id.
QImage QELFindBitmapResource(unsigned int id);
