/*
 * Measures and draws a node as its text in a box. GetSize and Draw both take the text from
 * ShownText, so the box is sized for the text as cut, not for the full one. The width limit is one
 * atomic value shared by all views; a new limit counts from the next call on.
 */
#include "GraphNodeView.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <atomic>

#include "GraphNode.h"

namespace {
std::atomic<int> g_maxTextWidth{GraphNodeView::kDefaultTextWidth};
}  // namespace

GraphNodeView::~GraphNodeView() = default;

int GraphNodeView::GetMaxTextWidth() { return g_maxTextWidth.load(); }

void GraphNodeView::SetMaxTextWidth(int width) { g_maxTextWidth = std::clamp(width, kMinTextWidth, kMaxTextWidth); }

QString GraphNodeView::ShownText(const QPainter* dc) const
{
    const QFontMetricsF fm(dc ? dc->font() : QGuiApplication::font());
    return fm.elidedText(QString::fromStdString(m_node->GetText()), Qt::ElideRight, GetMaxTextWidth());
}

QSizeF GraphNodeView::GetSize() const
{
    const QFontMetricsF fm(QGuiApplication::font());
    // An advance of 100 gives a width of 110; an advance of 10 gives 20, which is raised to 40.
    const double w = fm.horizontalAdvance(ShownText(nullptr)) + 10;
    const double h = fm.height() + 8;
    return QSizeF(std::max(w, kMinWidth), std::max(h, kMinHeight));
}

void GraphNodeView::Draw(QPainter& dc, const QRectF& bounds)
{
    const QPalette pal = QGuiApplication::palette();
    dc.setPen(pal.color(QPalette::WindowText));
    dc.setBrush(pal.color(QPalette::Base));
    dc.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    dc.drawText(bounds, Qt::AlignCenter, ShownText(&dc));
}

bool GraphNodeView::HitTest(const QPointF& point, const QRectF& bounds) const { return bounds.contains(point); }
