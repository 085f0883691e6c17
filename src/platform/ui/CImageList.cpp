#include "CImageList.h"

#include <QLabel>
#include <QPointer>

#include "ImageResources.h"

namespace {

// The image drag in progress.
struct ImageDrag {
    QPixmap image;
    QPoint hotSpot;
    QPointer<QLabel> overlay;
    bool active = false;
};

ImageDrag& Drag()
{
    static ImageDrag d;
    return d;
}

void RemoveOverlay()
{
    ImageDrag& d = Drag();
    if (d.overlay) d.overlay->deleteLater();
    d.overlay = nullptr;
}

}  // namespace

BOOL CImageList::Create(int cx, int cy)
{
    if (cx <= 0 || cy <= 0) return FALSE;
    m_size = QSize(cx, cy);
    m_images.clear();
    return TRUE;
}

int CImageList::Add(const QPixmap& bitmap, COLORREF maskColor)
{
    if (!m_size.isValid() || bitmap.isNull()) return -1;
    QImage image = ImageResources::MakeTransparent(bitmap.toImage(), maskColor);
    m_images.push_back(QPixmap::fromImage(image.copy(QRect(QPoint(0, 0), m_size))));
    return GetImageCount() - 1;
}

QPixmap CImageList::GetImage(int index) const
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)] : QPixmap();
}

BOOL CImageList::BeginDrag(int image, QPoint hotSpot)
{
    if (image < 0 || image >= GetImageCount()) return FALSE;
    EndDrag();
    ImageDrag& d = Drag();
    d.image = m_images[static_cast<size_t>(image)];
    d.hotSpot = hotSpot;
    d.active = true;
    return TRUE;
}

BOOL CImageList::DragEnter(QWidget* window, QPoint point)
{
    ImageDrag& d = Drag();
    if (!d.active || !window) return FALSE;
    RemoveOverlay();
    auto* label = new QLabel(window);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setPixmap(d.image);
    label->resize(d.image.size());
    d.overlay = label;
    DragMove(point);
    label->raise();
    label->show();
    return TRUE;
}

BOOL CImageList::DragMove(QPoint point)
{
    ImageDrag& d = Drag();
    if (!d.active) return FALSE;
    if (d.overlay) d.overlay->move(point - d.hotSpot);
    return TRUE;
}

BOOL CImageList::DragLeave(QWidget*)
{
    if (!Drag().active) return FALSE;
    RemoveOverlay();
    return TRUE;
}

void CImageList::EndDrag()
{
    RemoveOverlay();
    ImageDrag& d = Drag();
    d.active = false;
    d.image = QPixmap();
}

QWidget* CImageList::DragImageWindow()
{
    ImageDrag& d = Drag();
    return d.overlay && !d.overlay->isHidden() ? d.overlay->parentWidget() : nullptr;
}
