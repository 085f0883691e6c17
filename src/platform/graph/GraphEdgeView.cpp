/*
 * Works out an edge's shape on each call, from the route while it holds and else from the borders
 * of the two nodes. GetPath and GetArrow split that shape at the base of the arrow head. Drawing,
 * bounds and hit testing are all built on these two, so a subclass that overrides them changes all
 * three together.
 */
#include "GraphEdgeView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPalette>
#include <QtMath>

#include "GraphEdge.h"
#include "GraphNode.h"

namespace {

// Where the line from the centre of r towards `towards` leaves r.
QPointF BorderPoint(const QRectF& r, const QPointF& towards)
{
    const QPointF c = r.center();
    const double dx = towards.x() - c.x();
    const double dy = towards.y() - c.y();
    if (dx == 0 && dy == 0) return c;
    // Each ratio is the share of the way at which the line meets a vertical or horizontal side;
    // the smaller is met first. For an 80 by 40 rectangle centred on (0, 0) and a target at (100,
    // 20), sx is 0.4 and sy is 1, giving (40, 8) on the right side. The huge value takes an axis
    // without movement out of the choice, and the cap of 1 stops at a target inside the rectangle.
    const double sx = dx != 0 ? (r.width() / 2) / std::abs(dx) : 1e300;
    const double sy = dy != 0 ? (r.height() / 2) / std::abs(dy) : 1e300;
    const double s = std::min(1.0, std::min(sx, sy));
    return QPointF(c.x() + dx * s, c.y() + dy * s);
}

}  // namespace

GraphEdgeView::~GraphEdgeView() = default;

bool GraphEdgeView::StraightLine(QPointF& from, QPointF& to) const
{
    const GraphNode* s = m_edge->GetSource();
    const GraphNode* t = m_edge->GetTarget();
    if (!s || !t) return false;
    from = BorderPoint(s->GetBounds(), t->GetCenter());
    to = BorderPoint(t->GetBounds(), s->GetCenter());
    return true;
}

QPainterPath GraphEdgeView::GetPath() const
{
    QPainterPath path;
    if (m_edge->HasRoute()) {
        const auto& r = m_edge->GetRoute();
        path.moveTo(r[0]);
        // Each cubic takes two control points and an end, starting from the previous end: 7 points
        // give curves at i = 1 and i = 4.
        for (size_t i = 1; i + 2 < r.size(); i += 3) path.cubicTo(r[i], r[i + 1], r[i + 2]);
        return path;
    }
    QPointF from, to;
    if (!StraightLine(from, to)) return path;
    // The line stops where the arrow head begins.
    const QLineF line(from, to);
    const double len = line.length();
    path.moveTo(from);
    path.lineTo(len > kArrowLength ? line.pointAt((len - kArrowLength) / len) : from);
    return path;
}

QPolygonF GraphEdgeView::GetArrow() const
{
    QPointF base, tip;
    if (m_edge->HasRoute()) {
        const auto& r = m_edge->GetRoute();
        base = r.back();
        tip = m_edge->GetRouteTip();
        if (base == tip) {
            // A route without its own arrow space: the head sits on its end.
            const QLineF last(r[r.size() - 2], tip);
            // The direction comes from the last control point: if that lies 18 from the tip, the
            // base falls halfway. A shorter distance is clamped to the control point itself.
            if (last.length() > 0) base = last.pointAt(std::max(0.0, 1 - kArrowLength / last.length()));
        }
    } else {
        QPointF from;
        if (!StraightLine(from, tip)) return QPolygonF();
        const QLineF line(from, tip);
        const double len = line.length();
        base = len > kArrowLength ? line.pointAt((len - kArrowLength) / len) : from;
    }
    const QLineF axis(base, tip);
    // Without a length there is no direction, and the division below would be by zero.
    if (axis.length() <= 0) return QPolygonF();
    const QPointF normal = QPointF(-axis.dy(), axis.dx()) / axis.length() * (kArrowWidth / 2);
    return QPolygonF({tip, base + normal, base - normal, tip});
}

QRectF GraphEdgeView::GetBounds() const
{
    return GetPath().boundingRect().united(GetArrow().boundingRect()).adjusted(-2, -2, 2, 2);
}

void GraphEdgeView::Draw(QPainter& dc)
{
    const QColor colour = QGuiApplication::palette().color(QPalette::WindowText);
    dc.setPen(QPen(colour, 1.0));
    dc.setBrush(Qt::NoBrush);
    dc.drawPath(GetPath());
    dc.setBrush(colour);
    dc.drawPolygon(GetArrow());
}

bool GraphEdgeView::HitTest(const QPointF& point, double tolerance) const
{
    QPainterPathStroker stroker;
    // The stroker takes the full width, so the tolerance counts on each side of the line. Testing
    // the bare path instead would fill the area a curve encloses.
    stroker.setWidth(2 * tolerance);
    return stroker.createStroke(GetPath()).contains(point) || GetArrow().containsPoint(point, Qt::OddEvenFill);
}
