#pragma once
// A node view that shows a picture with the node's text under it. It is
// made with the bitmap resource of its first picture (ImageResources;
// magenta is transparent), the number of text lines under the picture and
// the margin around both. SetPicture replaces the picture.
#include <QImage>
#include <QPixmap>

#include "GraphNodeView.h"
#include "UiDefs.h"

class PictureTextView : public GraphNodeView {
public:
    PictureTextView(GraphNode* node, UINT pictureId, int textLines, int margin);
    ~PictureTextView() override;

    const char* ClassName() const override { return "PictureTextView"; }

    const QPixmap& GetPicture() const { return m_picture; }
    // The view takes the image as its picture, drawn as it is.
    void SetPicture(const QImage& image);
    // The view shows no picture.
    void ReleasePicture();

    int GetTextLines() const { return m_textLines; }
    int GetMargin() const { return m_margin; }

    QSizeF GetSize() const override;
    void Draw(QPainter& dc, const QRectF& bounds) override;

private:
    QPixmap m_picture;
    int m_textLines;
    int m_margin;
};
