#pragma once
// The view of a node: it gives the node's size and draws it. This one
// draws the node's text in a box; PictureTextView adds a picture. Views
// are made for a node by the view factories (GraphViewFactory) by the name
// of their class.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class GraphNode;
class QPainter;

class GraphNodeView {
public:
    static constexpr double kMinWidth = 40.0;
    static constexpr double kMinHeight = 20.0;
    // Texts wider than this are cut with an ellipsis.
    static constexpr int kMaxTextWidth = 180;

    explicit GraphNodeView(GraphNode* node) : m_node(node) {}
    virtual ~GraphNodeView();
    GraphNodeView(const GraphNodeView&) = delete;
    GraphNodeView& operator=(const GraphNodeView&) = delete;

    GraphNode* GetNode() const { return m_node; }
    // The name the factories know the view's class by.
    virtual const char* ClassName() const { return "GraphNodeView"; }

    virtual QSizeF GetSize() const;
    // Draws the node into its bounds (graph coordinates).
    virtual void Draw(QPainter& dc, const QRectF& bounds);
    // Whether a point of the graph hits the node drawn in bounds.
    virtual bool HitTest(const QPointF& point, const QRectF& bounds) const;

protected:
    // The node's text as it fits in kMaxTextWidth with the painter's font.
    QString ShownText(const QPainter* dc) const;

private:
    GraphNode* m_node;
};
