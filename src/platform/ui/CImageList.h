#pragma once
// A list of same-sized pictures, and the one image drag of the process: a
// picture from a list that follows the mouse over a window while an object
// is dragged over it.
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <vector>

#include "UiDefs.h"

class QWidget;

class CImageList {
public:
    BOOL Create(int cx, int cy);
    // Adds a picture with the mask colour made transparent; its index, -1
    // when the list was not made.
    int Add(const QPixmap& bitmap, COLORREF maskColor);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QPixmap GetImage(int index) const;
    QSize GetImageSize() const { return m_size; }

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
    QSize m_size;
    std::vector<QPixmap> m_images;
};
