#pragma once
// Clipboard and drag-and-drop formats registered by name: one number per
// name for the whole process (names compare without regard to case), and
// a private MIME type per format, so that every window and every instance
// of the program that registers the same name exchanges the same data.
#include <QString>

#include "QELString.h"
#include "UiDefs.h"

UINT RegisterClipboardFormat(const char* name);
// The MIME type that carries the format's data; "" for an unknown number.
QString ClipboardFormatMimeType(UINT format);
// The name the format was registered under; "" for an unknown number.
QELString ClipboardFormatName(UINT format);
