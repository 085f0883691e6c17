/*
 * Caches the bounds of an edge's view for the scene and paints the view, over a wide highlight
 * line when the edge is selected.
 */
#include "GraphEdgeItem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "GraphEdge.h"
#include "GraphEdgeView.h"

GraphEdgeItem::GraphEdgeItem(GraphEdge* edge) : m_edge(edge)
{
    setZValue(0);
    Sync();
}

void GraphEdgeItem::Sync()
{
    const QRectF bounds = m_edge->GetView() ? m_edge->GetView()->GetBounds().adjusted(-2, -2, 2, 2) : QRectF();
    if (bounds != m_bounds) {
        // The scene must hear of the change while boundingRect still returns the old area, or its
        // index goes stale.
        prepareGeometryChange();
        m_bounds = bounds;
    }
    update();
}

void GraphEdgeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    GraphEdgeView* view = m_edge->GetView();
    if (!view) return;
    if (m_edge->IsSelected()) {
        // Width 4 reaches 2 units to each side of the path, which the margin added in Sync covers.
        painter->setPen(QPen(QGuiApplication::palette().color(QPalette::Highlight), 4.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(view->GetPath());
    }
    painter->save();
    view->Draw(*painter);
    painter->restore();
}
