/*
 * Derives a node's size, bounds and visibility from its current state on each call, and copies the
 * plain part of another node.
 */
#include "GraphNode.h"

#include "Digraph.h"
#include "GraphNodeView.h"

GraphNode::GraphNode(Digraph* graph) : GraphObject(graph) {}

// Defined here, where the view and child graph classes are complete, as the owning pointers need
// to delete them.
GraphNode::~GraphNode() = default;

void GraphNode::SetView(GraphNodeView* view) { m_view.reset(view); }

QSizeF GraphNode::GetSize() const
{
    if (m_expanded) {
        const QRectF inner = m_expanded->ShownBounds();
        // Shown contents of 100 by 50 give a frame of 116 by 84: the margin on both sides, plus
        // the title's height.
        return QSizeF(inner.width() + 2 * kFrameMargin, inner.height() + 2 * kFrameMargin + kFrameTitle);
    }
    if (m_view) return m_view->GetSize();
    return QSizeF(GraphNodeView::kMinWidth, GraphNodeView::kMinHeight);
}

QRectF GraphNode::GetBounds() const
{
    const QSizeF size = GetSize();
    return QRectF(m_center.x() - size.width() / 2, m_center.y() - size.height() / 2, size.width(), size.height());
}

bool GraphNode::IsShown() const { return m_visible && !m_folder; }

std::vector<Digraph*> GraphNode::ChildGraphs() const
{
    std::vector<Digraph*> graphs;
    for (const auto& g : m_childGraphs) graphs.push_back(g.get());
    return graphs;
}

void GraphNode::Assign(const GraphObject& other)
{
    GraphObject::Assign(other);
    // An object that is no node passes on only its GraphObject part. View, edges, child graphs and
    // folding stay as they were.
    if (const auto* node = dynamic_cast<const GraphNode*>(&other)) {
        m_text = node->m_text;
        m_center = node->m_center;
    }
}
