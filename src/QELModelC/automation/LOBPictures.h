#pragma once
// Large icons as pictures for automation clients: the bytes of a .bmp file
// in a VT_ARRAY | VT_UI1 VARIANT (lower bound 0). The icon is a bitmap
// resource ("#n") or the "Data" of a "BLOB" object (its object number n),
// brought into display form by QELGUI: the background colour in place of
// the transparent colour 0xFF00FF (unless the background is -1), the first
// 45 by 45 frame of a four-frame strip, and the overlay of the alert state
// and ownership note.
//
// The picture VARIANT is written only when the whole picture was made.
// Failures: E_FAIL for an icon that cannot be had (no name, no resource, no
// BLOB class, object or data, or QELGUI missing: the resources and the
// image functions are QELGUI's), E_OUTOFMEMORY.
#include "QELString.h"
#include "Variant.h"

inline constexpr uint32_t kPictureColourKey = 0xFF00FF;
inline constexpr int kPictureFrameSize = 45;

// "#n": PictureFromResource(n); a number n without "#": PictureFromBlobObject(n);
// anything else, or 0: E_FAIL.
HRESULT PictureFromIconName(const QELString& name, VARIANT* picture, unsigned long state, bool note, LONG background);
HRESULT PictureFromResource(unsigned long number, VARIANT* picture, unsigned long state, bool note, LONG background);
HRESULT PictureFromBlobObject(unsigned long number, VARIANT* picture, unsigned long state, bool note, LONG background);
