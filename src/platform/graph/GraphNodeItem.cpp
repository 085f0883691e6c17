/*
 * Draws a graph node in a QGraphicsScene, with any child graph it shows expanded. Sync copies the
 * node's size and centre into the item, so a node that moves or grows needs a Sync before the
 * scene follows. paint hands over to PaintNode, which calls PaintGraph for an expanded node, which
 * calls PaintNode again for its shown nodes; the recursion ends at nodes without an expanded
 * graph.
 */
#include "GraphNodeItem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "Digraph.h"
#include "GraphEdgeView.h"
#include "GraphNodeView.h"

namespace {

constexpr double kHighlight = 3.0;  // room for the selection frame

}  // namespace

GraphNodeItem::GraphNodeItem(GraphNode* node) : m_node(node)
{
    setZValue(1);
    Sync();
}

void GraphNodeItem::Sync()
{
    const QSizeF size = m_node->GetSize();
    const QRectF bounds(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    if (bounds != m_bounds) {
        // Qt must hear of the change before boundingRect gives a new answer, or the scene's index
        // goes stale.
        prepareGeometryChange();
        m_bounds = bounds;
    }
    setPos(m_node->GetCenter());
    update();
}

QRectF GraphNodeItem::boundingRect() const
{
    // The selection frame lies 2 outside the bounds and half its 1.5 pen adds 0.75, which fits in
    // 3; a 40 by 20 node gives (-23, -13, 46, 26).
    return m_bounds.adjusted(-kHighlight, -kHighlight, kHighlight, kHighlight);
}

void GraphNodeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    PaintNode(*painter, *m_node, m_bounds);
    painter->restore();
    if (m_node->IsSelected()) {
        QPen pen(QGuiApplication::palette().color(QPalette::Highlight), 1.5, Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(m_bounds.adjusted(-2, -2, 2, 2));
    }
}

void GraphNodeItem::PaintNode(QPainter& dc, GraphNode& node, const QRectF& bounds)
{
    Digraph* child = node.GetExpandedGraph();
    if (!child) {
        if (GraphNodeView* view = node.GetView()) view->Draw(dc, bounds);
        else GraphNodeView(&node).Draw(dc, bounds);
        return;
    }
    const QPalette pal = QGuiApplication::palette();
    dc.setPen(pal.color(QPalette::Mid));
    dc.setBrush(pal.color(QPalette::AlternateBase));
    dc.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    dc.setPen(pal.color(QPalette::WindowText));
    const QRectF title(bounds.left() + GraphNode::kFrameMargin, bounds.top(),
                       bounds.width() - 2 * GraphNode::kFrameMargin, GraphNode::kFrameTitle);
    dc.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QString::fromStdString(node.GetText()));
    const QRectF inner = child->ShownBounds();
    const QPointF at(bounds.left() + GraphNode::kFrameMargin,
                     bounds.top() + GraphNode::kFrameTitle + GraphNode::kFrameMargin);
    // Brings the child's top left corner to the frame's inner corner: with inner at (100, 50) and
    // at (-60, -20) the offset is (-160, -70).
    PaintGraph(dc, *child, at - inner.topLeft());
}

void GraphNodeItem::PaintGraph(QPainter& dc, Digraph& graph, const QPointF& offset)
{
    dc.save();
    dc.translate(offset);
    for (GraphEdge* e : graph.Edges())
        if (e->IsShown() && e->GetView()) e->GetView()->Draw(dc);
    for (GraphNode* n : graph.Nodes())
        if (n->IsShown()) {
            dc.save();
            PaintNode(dc, *n, n->GetBounds());
            dc.restore();
        }
    dc.restore();
}
