#pragma once
// The scene item of a shown node in a graph window: it draws the node
// through its view, or, while the node is expanded, as a frame with the
// node's text and its child graph drawn inside; a selected node gets a
// highlight frame.
#include <QGraphicsItem>
#include <QRectF>

class Digraph;
class GraphNode;

class GraphNodeItem : public QGraphicsItem {
public:
    explicit GraphNodeItem(GraphNode* node);

    GraphNode* GetNode() const { return m_node; }
    // Takes the node's centre and size.
    void Sync();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Draws a node into bounds: its view, or the frame of its expanded child graph.
    static void PaintNode(QPainter& dc, GraphNode& node, const QRectF& bounds);
    // Draws the shown edges and nodes of a graph, moved by offset.
    static void PaintGraph(QPainter& dc, Digraph& graph, const QPointF& offset);

private:
    GraphNode* m_node;
    QRectF m_bounds;  // the node's bounds around its centre
};
