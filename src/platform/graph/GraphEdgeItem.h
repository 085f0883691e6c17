#pragma once
// The scene item of a shown edge in a graph window: drawn by the edge's
// view in graph coordinates, under the nodes, with a highlight while the
// edge is selected.
#include <QGraphicsItem>
#include <QRectF>

class GraphEdge;

class GraphEdgeItem : public QGraphicsItem {
public:
    explicit GraphEdgeItem(GraphEdge* edge);

    GraphEdge* GetEdge() const { return m_edge; }
    // Takes the edge's route (or its ends' places).
    void Sync();

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    GraphEdge* m_edge;
    QRectF m_bounds;
};
