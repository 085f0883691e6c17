/*
 * Shows the leftmost square of an image in a dialog's label control, over the dialog's button
 * colour. The overloads for a resource id, an object and a type only find the image and then share
 * the first function. They return 1 whether or not a picture was placed, so the result does not
 * tell a caller that the control or image was absent.
 */
#include "QELGUIBitmaps.h"
#include "QELGUIImage.h"

#include "CWnd.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>

int PlaceTransparentBitmap(const QImage& image, CWnd* dlg, int ctrlId, unsigned long) {
    QLabel* picture = dlg ? dlg->GetDlgItemAs<QLabel>(ctrlId) : nullptr;
    if (!picture || image.isNull()) return 1;
    // The height sets the frame size: from a 64 by 16 strip only the first 16 by 16 pixels are
    // shown.
    const int side = image.height();
    QImage square(side, side, QImage::Format_RGB32);
    const QWidget* face = dlg->GetWidget() ? dlg->GetWidget() : picture;
    square.fill(face->palette().color(QPalette::Button));
    DrawTransparent(square, QPoint(0, 0), image.convertToFormat(QImage::Format_RGB32), QRect(0, 0, side, side),
                    kQELColourKey);
    picture->setPixmap(QPixmap::fromImage(square));
    // A picture larger than its control's template size is shown whole.
    picture->setMinimumSize(picture->minimumSize().expandedTo(QSize(side, side)));
    picture->setMaximumSize(picture->maximumSize().expandedTo(QSize(side, side)));
    return 1;
}

int PlaceTransparentBitmap(int resourceId, CWnd* dlg, int ctrlId, unsigned long flags) {
    // A negative id becomes a null image, which leaves the control as it was.
    const QImage image = resourceId >= 0 ? QELFindBitmapResource(static_cast<unsigned int>(resourceId)) : QImage();
    return PlaceTransparentBitmap(image, dlg, ctrlId, flags);
}

int PlaceTransparentBitmap(const QELLOBObj& obj, CWnd* dlg, int ctrlId, unsigned long flags) {
    const auto image = ObjectToBitmap(obj, true, nullptr);
    return PlaceTransparentBitmap(image ? *image : QImage(), dlg, ctrlId, flags);
}

int PlaceTransparentBitmap(const ObjType& type, CWnd* dlg, int ctrlId, unsigned long flags) {
    const auto image = ObjectToBitmap(type, true, nullptr);
    return PlaceTransparentBitmap(image ? *image : QImage(), dlg, ctrlId, flags);
}
