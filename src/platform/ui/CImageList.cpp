/*
 * Keeps a list of equally sized pixmaps cut from wider pictures, with a mask colour made
 * transparent, and draws them with an optional second image on top. It also shows an image during
 * a drag, as a label placed inside the target window. Create sets the image size and must come
 * before Add. The drag state is shared by all lists: BeginDrag picks the image, DragEnter builds
 * the label, DragMove shifts it, and DragLeave or EndDrag removes it.
 */
#include "CImageList.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <QPointer>

#include "ImageResources.h"

namespace {

// The image drag in progress.
struct ImageDrag {
    QPixmap image;
    QPoint hotSpot;
    // The label is a child of the window and may be deleted with it; the QPointer then turns null.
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

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int grow)
{
    if (cx <= 0 || cy <= 0) return FALSE;
    m_size = QSize(cx, cy);
    m_images.clear();
    m_images.reserve(static_cast<size_t>(std::max(0, initial) + std::max(0, grow)));
    // -1 marks an overlay slot without an image.
    m_overlays.fill(-1);
    return TRUE;
}

QPixmap CImageList::Prepared(const QPixmap& bitmap, COLORREF maskColor, int x) const
{
    QImage image = ImageResources::MakeTransparent(bitmap.toImage(), maskColor);
    return QPixmap::fromImage(image.copy(QRect(QPoint(x, 0), m_size)));
}

int CImageList::Add(const QPixmap& bitmap, COLORREF maskColor)
{
    if (!m_size.isValid() || bitmap.isNull()) return -1;
    const int first = GetImageCount();
    // A picture narrower than one image still makes one (its rest transparent).
    const int count = std::max(1, bitmap.width() / m_size.width());
    // A strip 50 pixels wide with 16-pixel images gives three; the last two pixel columns are
    // dropped.
    for (int i = 0; i < count; ++i) m_images.push_back(Prepared(bitmap, maskColor, i * m_size.width()));
    return first;
}

BOOL CImageList::Replace(int index, const QPixmap& bitmap, COLORREF maskColor)
{
    if (index < 0 || index >= GetImageCount() || bitmap.isNull()) return FALSE;
    m_images[static_cast<size_t>(index)] = Prepared(bitmap, maskColor, 0);
    return TRUE;
}

QPixmap CImageList::GetImage(int index) const
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)] : QPixmap();
}

BOOL CImageList::SetOverlayImage(int image, int overlay)
{
    if (overlay < 1 || overlay > kMaxOverlay || image < 0 || image >= GetImageCount()) return FALSE;
    // The slot stores an index, so a later Replace of that image changes the overlay too.
    m_overlays[static_cast<size_t>(overlay)] = image;
    return TRUE;
}

int CImageList::GetOverlayImage(int overlay) const
{
    return overlay >= 1 && overlay <= kMaxOverlay ? m_overlays[static_cast<size_t>(overlay)] : -1;
}

BOOL CImageList::Draw(QPainter& dc, int image, QPoint at, UINT style) const
{
    if (image < 0 || image >= GetImageCount()) return FALSE;
    dc.drawPixmap(at, m_images[static_cast<size_t>(image)]);
    // The slot number sits in bits 8 to 11 of the style: 0x0200 selects slot 2. Slot 0 means no
    // overlay, for which GetOverlayImage answers -1.
    const int overlay = GetOverlayImage(static_cast<int>((style & ILD_OVERLAYMASK) >> 8));
    if (overlay >= 0) dc.drawPixmap(at, m_images[static_cast<size_t>(overlay)]);
    return TRUE;
}

BOOL CImageList::BeginDrag(int image, QPoint hotSpot)
{
    if (image < 0 || image >= GetImageCount()) return FALSE;
    // Ends any earlier drag first; done later, it would wipe the state set below.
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
    // Lets mouse events through to the window beneath the label.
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
    // With the pointer at (50, 40) and a hot spot of (8, 8) the label goes to (42, 32).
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
