#pragma once
// Object images: in-memory BMP files turned into bitmaps, images prepared
// for display (colour key, first frame of a strip, state overlay), and the
// state overlay of an object.
//
// A bitmap is a QImage (RGB32): it can be made and changed on any thread,
// which the automation layer needs. Colours are COLORREF values
// (0x00BBGGRR); the transparent key of every image and overlay is 0xFF00FF.
//
// MemPtrToBitmap, CvtBitmapToDisplayFormat, LoadImageA, BitmapToMemPtr and
// DeleteBitmap have C linkage: the automation layer of QELModelC, which does
// not link this library, looks them up by these names at run time.
#include <QImage>
#include "QELAutoDeleteObj.h"
#include <cstddef>
#include <cstdint>

#define QELGUI_EXPORT __attribute__((visibility("default")))

using COLORREF_T = uint32_t;

// Images and overlays are 45 by 45 pixels; resource images are strips of
// 45-pixel frames.
inline constexpr int kQELImageSize = 45;
inline constexpr COLORREF_T kQELColourKey = 0xFF00FF;

extern "C" {

// Decodes a BMP file image of `length` bytes (file header, information
// header, colour table, pixel bits). Every header field is checked against
// the length: a malformed, truncated or unsupported image gives null, and
// nothing outside [data, data + length) is read. Supported: 1, 4, 8, 16, 24
// and 32 bits per pixel, uncompressed, RLE8, RLE4 and bit-field masks,
// bottom-up and top-down rows, information headers of 40 to 124 bytes.
// The caller owns the image (delete).
QELGUI_EXPORT QImage* MemPtrToBitmap(const void* data, size_t length);

// Prepares an image in place for display:
//  1. with replaceKey, pixels of the key colour become the background colour;
//  2. an image exactly four frames wide (4 x width) is cut to its first
//     frame, width by height from the top left;
//  3. the overlay of GetOverlayIndex(state, owned), if any, is drawn
//     transparently (key 0xFF00FF) with its top-right corner at
//     (width, 0), at most 45 by 45 pixels of it.
// False only for a null image.
QELGUI_EXPORT bool CvtBitmapToDisplayFormat(QImage* bitmap, unsigned long state, bool owned, COLORREF_T colourKey,
                                            COLORREF_T background, bool replaceKey, int width, int height);

// Writes an image as a BMP file image - file header, 40-byte information
// header, 24 bits per pixel, rows bottom-up padded to 4 bytes - into a new
// buffer of *size bytes that the caller frees with free(). Null (size 0)
// for a null or empty image or when memory runs out.
QELGUI_EXPORT void* BitmapToMemPtr(const QImage* bitmap, size_t* size);

// Frees an image the library made (MemPtrToBitmap, LoadImageA); null is ignored.
QELGUI_EXPORT void DeleteBitmap(QImage* bitmap);

}  // extern "C"

// The resource id of the overlay for an object's state, 0 for none:
// state 1: 229 when owned; state 2: 644 when owned and multiple overlays are
// enabled, else 114; state 3: 643 when owned and enabled, else 113.
// "MultipleOverlaysEnabled" under HKEY_CURRENT_USER
// "Software\Pelmora Works, Inc.\Veltrix\1.0\Workstation" enables them; an
// existing value fixes the setting for the life of the process, a missing
// one is created with 1 and counts as enabled until a later call reads it.
QELGUI_EXPORT unsigned int GetOverlayIndex(unsigned long state, bool owned);

// Draws the part `from` of src onto dst with its top-left corner at `at`,
// leaving out the pixels of the key colour. The part is clipped to src and
// the drawing to dst.
QELGUI_EXPORT void DrawTransparent(QImage& dst, QPoint at, const QImage& src, QRect from, COLORREF_T key);

// Converts between COLORREF and Qt's opaque QRgb.
inline QRgb qelColourToRgb(COLORREF_T c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// ---- Bitmap resources and the images of objects and object types ----

class QELLOBObj;
class ObjType;
class QELString;

// The program's own bitmap resources, searched before the library's (the
// console installs its lookup at start-up; null uninstalls). A lookup gives
// a null image for an id it does not have.
using QELBitmapResourceLookup = QImage (*)(unsigned int id);
QELGUI_EXPORT void QELSetProgramBitmaps(QELBitmapResourceLookup lookup);

// Stores a new bitmap in `bitmap` (the caller owns it in every case) and
// loads resource `id` into it: the number of `frameWidth`-wide frames, 0
// when the resource cannot be loaded or the frame width is not positive.
extern "C" QELGUI_EXPORT int LoadImageA(int id, QImage*& bitmap, int frameWidth);

// The image an icon name stands for: "#n" the bitmap resource n, any other
// text the object number of a BLOB object whose "Data" holds a BMP file.
// Null for an empty name; QELException when the image cannot be had. The
// caller owns the result.
QELGUI_EXPORT QImage* ResourceIDToBitmap(const QELString& name);

// The large or small image of an object (its deleted-instance image when
// the instance is deleted), else of its type; *fromType tells whether the
// type's value was taken. Null when neither names an image; the default
// object image (311) when the named image cannot be had.
QELGUI_EXPORT QELAutoDeleteObj<QImage> ObjectToBitmap(const QELLOBObj& obj, bool large, bool* fromType);
QELGUI_EXPORT QELAutoDeleteObj<QImage> ObjectToBitmap(const ObjType& type, bool large, bool* fromType);

// Draws frame `index` of the `count` equal frames of resource `id`
// transparently onto dc at `at`; the size of the frame drawn (empty when
// the resource is missing or count is 0).
QELGUI_EXPORT QSize OverlayBitmap(QImage& dc, unsigned int id, const QPoint& at, unsigned int index,
                                  unsigned int count, COLORREF_T key);

// The resource id of a type's large (or large deleted) image: n for "#n",
// else 129 (no value, a BLOB number, or 0).
QELGUI_EXPORT unsigned int QELObjTypeToResource(const ObjType& type, int deleted);

// Shows an image in the picture control `ctrlId` (a label) of dialog `dlg`:
// its first square frame (side = the image's height) drawn transparently
// (key 0xFF00FF) on the dialog's face colour. Without an image, or without
// such a control, the control is left as it is. `flags` has no effect.
// Always TRUE.
class CWnd;
QELGUI_EXPORT int PlaceTransparentBitmap(const QImage& image, CWnd* dlg, int ctrlId, unsigned long flags);
QELGUI_EXPORT int PlaceTransparentBitmap(int resourceId, CWnd* dlg, int ctrlId, unsigned long flags);
QELGUI_EXPORT int PlaceTransparentBitmap(const QELLOBObj& obj, CWnd* dlg, int ctrlId, unsigned long flags);
QELGUI_EXPORT int PlaceTransparentBitmap(const ObjType& type, CWnd* dlg, int ctrlId, unsigned long flags);
