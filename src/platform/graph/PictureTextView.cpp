/*
 * Measures and paints a picture with text below it. GetSize and Draw must stack the same parts in
 * the same order (margin, picture, margin, text), so a change to one needs the matching change in
 * the other. A null picture drops out of both together with the margin below it, and zero text
 * lines switch the text off in both.
 */
#include "PictureTextView.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "ImageResources.h"

PictureTextView::PictureTextView(GraphNode* node, UINT pictureId, int textLines, int margin)
    : GraphNodeView(node), m_picture(ImageResources::LoadBitmap(pictureId)), m_textLines(std::max(textLines, 0)),
      m_margin(std::max(margin, 0))
{
}

PictureTextView::~PictureTextView() = default;

void PictureTextView::SetPicture(const QImage& image) { m_picture = QPixmap::fromImage(image); }

void PictureTextView::ReleasePicture() { m_picture = QPixmap(); }

QSizeF PictureTextView::GetSize() const
{
    const QFontMetricsF fm(QGuiApplication::font());
    const double textWidth = m_textLines > 0 ? fm.horizontalAdvance(ShownText(nullptr)) : 0.0;
    const double textHeight = m_textLines > 0 ? fm.height() * m_textLines : 0.0;
    const double w = std::max<double>(m_picture.width(), textWidth) + 2 * m_margin;
    // The last term is the gap between picture and text. A picture 32 high, text 16 high and
    // margin 4 give 32 + 16 + 8 + 4 = 60, before the minimum applies.
    const double h = m_picture.height() + textHeight + 2 * m_margin + (m_picture.isNull() ? 0 : m_margin);
    return QSizeF(std::max(w, kMinWidth), std::max(h, kMinHeight));
}

void PictureTextView::Draw(QPainter& dc, const QRectF& bounds)
{
    double top = bounds.top() + m_margin;
    if (!m_picture.isNull()) {
        const double left = bounds.center().x() - m_picture.width() / 2.0;
        dc.drawPixmap(QPointF(left, top), m_picture);
        top += m_picture.height() + m_margin;
    }
    if (m_textLines > 0) {
        dc.setPen(QGuiApplication::palette().color(QPalette::WindowText));
        const QRectF text(bounds.left(), top, bounds.width(), bounds.bottom() - top);
        dc.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, ShownText(&dc));
    }
}
