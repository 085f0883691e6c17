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
    // Texts wider than the widest text width (pixels) are cut with an
    // ellipsis; a program may let its user widen it (kMaxTextWidth at most).
    static constexpr int kDefaultTextWidth = 320;
    static constexpr int kMinTextWidth = 40;
    static constexpr int kMaxTextWidth = 4000;
    static int GetMaxTextWidth();
    // Kept within kMinTextWidth and kMaxTextWidth; for the views of every window.
    static void SetMaxTextWidth(int width);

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
    // The node's text as it fits in the widest text width with the painter's font.
    QString ShownText(const QPainter* dc) const;

private:
    GraphNode* m_node;
};
