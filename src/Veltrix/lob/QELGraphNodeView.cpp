/*
 * Draws a graph node as a picture with its label below. The constructor starts with a default
 * picture, and the first Draw has MakePicture load the real one under the application lock, so a
 * node never drawn loads no icon.
 */
#include "QELGraphNodeView.h"

#include <QImage>
#include <memory>

#include "QELGUIImage.h"
#include "QELGraphNode.h"
#include "QELLOBAppLock.h"

QELGraphNodeView::QELGraphNodeView(QELGraphNode* node)
    : PictureTextView(WithLabelText(node), kDefaultPicture, 1, 3), m_node(node)
{
}

QELGraphNodeView::~QELGraphNodeView() = default;

// Called while the base class is being initialised, so the text is set before the kit's view
// receives the node.
QELGraphNode* QELGraphNodeView::WithLabelText(QELGraphNode* node)
{
    node->SetText(node->GetLabel());
    return node;
}

void QELGraphNodeView::Draw(QPainter& dc, const QRectF& bounds)
{
    if (!m_pictureMade) MakePicture();
    PictureTextView::Draw(dc, bounds);
}

void QELGraphNodeView::MakePicture()
{
    // The picture is made once, whatever happens here.
    m_pictureMade = true;
    // Declared outside the lock's block, so the lock is released before the bitmap is converted.
    std::unique_ptr<QImage> bitmap;
    {
        // An icon name may name an image object of the model.
        QELLOBAppLock lock;
        try {
            bitmap.reset(ResourceIDToBitmap(m_node->GetIconName()));
        } catch (...) {
            try {
                bitmap.reset(ResourceIDToBitmap(QELString("#") + std::to_string(kDefaultPicture)));
            } catch (...) {
                // The first picture stays.
            }
        }
    }
    if (!bitmap) return;
    CvtBitmapToDisplayFormat(bitmap.get(), m_node->GetAlertState(), m_node->HasOwnershipNote(), kQELColourKey,
                             0xFFFFFF, true, kQELImageSize, kQELImageSize);
    ReleasePicture();
    SetPicture(*bitmap);
}
