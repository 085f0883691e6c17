#pragma once
// A list of same-sized pictures, and the one image drag of the process: a
// picture from a list that follows the mouse over a window while an object
// is dragged over it.
//
// Adding a picture wider than one image cuts it into as many images as it
// holds whole (a strip); the pixels of the mask colour become transparent.
// Up to fifteen overlay numbers name images of the list that are drawn over
// another image (Draw with INDEXTOOVERLAYMASK(n)).
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <array>
#include <vector>

#include "UiDefs.h"

class QPainter;
class QWidget;

// Creation flags (kept for the callers; every list holds colour pictures
// with transparency).
enum : UINT { ILC_MASK = 0x0001, ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020 };
// Drawing styles; the overlay number goes into bits 8 to 11.
enum : UINT { ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001, ILD_OVERLAYMASK = 0x0F00 };
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }

class CImageList {
public:
    static constexpr int kMaxOverlay = 15;

    // initial and grow only reserve room.
    BOOL Create(int cx, int cy, UINT flags = ILC_COLOR24 | ILC_MASK, int initial = 0, int grow = 0);
    // Adds a picture (cut into images of the list's width when it is wider)
    // with the mask colour made transparent; the index of its first image,
    // -1 when the list was not made or the picture is narrower than one image.
    int Add(const QPixmap& bitmap, COLORREF maskColor);
    // Replaces one image with the first image of the picture; FALSE for an
    // index outside the list.
    BOOL Replace(int index, const QPixmap& bitmap, COLORREF maskColor = kTransparentKey);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QPixmap GetImage(int index) const;
    QSize GetImageSize() const { return m_size; }

    // Overlay number 1 to 15 stands for an image of the list.
    BOOL SetOverlayImage(int image, int overlay);
    // The image of an overlay number, -1 when none.
    int GetOverlayImage(int overlay) const;
    // Draws an image and, when the style holds an overlay number, its overlay
    // image over it. FALSE for an index outside the list.
    BOOL Draw(QPainter& dc, int image, QPoint at, UINT style = ILD_NORMAL) const;

    // Starts the drag of a picture; hotSpot: the point of the picture at the mouse.
    BOOL BeginDrag(int image, QPoint hotSpot);
    // Shows the dragged picture in the window at the point (window coordinates).
    static BOOL DragEnter(QWidget* window, QPoint point);
    static BOOL DragMove(QPoint point);
    static BOOL DragLeave(QWidget* window);
    static void EndDrag();
    // The window showing the dragged picture now, or null.
    static QWidget* DragImageWindow();

private:
    QPixmap Prepared(const QPixmap& bitmap, COLORREF maskColor, int x) const;

    QSize m_size;
    std::vector<QPixmap> m_images;
    std::array<int, kMaxOverlay + 1> m_overlays{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
