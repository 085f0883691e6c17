/*
 * Makes node and edge views through replaceable function pointers, one for nodes and one for
 * edges, held for the whole program. While a pointer is null the Default functions do the work.
 */
#include "GraphViewFactory.h"

#include <atomic>
#include <cstring>

#include "GraphEdgeView.h"
#include "GraphNodeView.h"
#include "PictureTextView.h"

namespace {

std::atomic<GraphViewFactory::NodeViewFactory> g_nodeFactory{nullptr};
std::atomic<GraphViewFactory::EdgeViewFactory> g_edgeFactory{nullptr};

}  // namespace

void GraphViewFactory::RegisterNodeViewFactory(NodeViewFactory factory) { g_nodeFactory = factory; }

void GraphViewFactory::RegisterEdgeViewFactory(EdgeViewFactory factory) { g_edgeFactory = factory; }

GraphViewFactory::NodeViewFactory GraphViewFactory::GetNodeViewFactory() { return g_nodeFactory; }

GraphViewFactory::EdgeViewFactory GraphViewFactory::GetEdgeViewFactory() { return g_edgeFactory; }

GraphNodeView* GraphViewFactory::MakeNodeView(GraphNode& node, const char* viewClass)
{
    // Read once into a local, so that the test and the call use the same pointer even if another
    // thread registers a factory in between.
    const NodeViewFactory f = g_nodeFactory;
    // A registered factory's answer is returned as it is, null included; there is no second try
    // with DefaultNodeView.
    return f ? f(node, viewClass) : DefaultNodeView(node, viewClass);
}

GraphEdgeView* GraphViewFactory::MakeEdgeView(GraphEdge& edge)
{
    const EdgeViewFactory f = g_edgeFactory;
    return f ? f(edge) : DefaultEdgeView(edge);
}

GraphNodeView* GraphViewFactory::DefaultNodeView(GraphNode& node, const char* viewClass)
{
    if (!viewClass) return nullptr;
    // The match is exact, case included.
    if (std::strcmp(viewClass, "GraphNodeView") == 0) return new GraphNodeView(&node);
    // A picture-and-text view without a picture of its own.
    if (std::strcmp(viewClass, "PictureTextView") == 0) return new PictureTextView(&node, 0, 1, 3);
    return nullptr;
}

GraphEdgeView* GraphViewFactory::DefaultEdgeView(GraphEdge& edge) { return new GraphEdgeView(&edge); }
