#pragma once
// The view of an edge: a line from the source node to the target node
// with an arrow head at the target. It follows the route of the last
// layout while both ends are where the layout put them, else it runs
// straight between the ends' borders.
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

class GraphEdge;
class QPainter;

class GraphEdgeView {
public:
    static constexpr double kArrowLength = 9.0;
    static constexpr double kArrowWidth = 7.0;

    explicit GraphEdgeView(GraphEdge* edge) : m_edge(edge) {}
    virtual ~GraphEdgeView();
    GraphEdgeView(const GraphEdgeView&) = delete;
    GraphEdgeView& operator=(const GraphEdgeView&) = delete;

    GraphEdge* GetEdge() const { return m_edge; }

    // The line (without the arrow head) and the arrow head, in graph
    // coordinates; empty without both ends.
    virtual QPainterPath GetPath() const;
    virtual QPolygonF GetArrow() const;
    virtual QRectF GetBounds() const;
    virtual void Draw(QPainter& dc);
    // Whether a point lies within tolerance of the line or on the arrow.
    virtual bool HitTest(const QPointF& point, double tolerance) const;

private:
    // The straight line between the borders of the ends.
    bool StraightLine(QPointF& from, QPointF& to) const;

    GraphEdge* m_edge;
};
