/*
 * Supplies the graph-editor kit with functions that wrap nodes and edges in this program's own
 * view classes.
 */
#include "GraphViewFactories.h"

#include <cstring>

#include "GraphViewFactory.h"
#include "QELGraphEdgeView.h"
#include "QELGraphNode.h"
#include "QELGraphNodeView.h"

GraphNodeView* QELGraphNodeViewFactory(GraphNode& node, const char* viewClass)
{
    if (viewClass && std::strcmp(viewClass, "QELGraphNodeView") == 0)
        if (auto* n = dynamic_cast<QELGraphNode*>(&node)) return new QELGraphNodeView(n);
    return GraphViewFactory::DefaultNodeView(node, viewClass);
}

GraphEdgeView* QELGraphEdgeViewFactory(GraphEdge& edge) { return new QELGraphEdgeView(&edge); }

void RegisterGraphViewFactories()
{
    GraphViewFactory::RegisterNodeViewFactory(&QELGraphNodeViewFactory);
    GraphViewFactory::RegisterEdgeViewFactory(&QELGraphEdgeViewFactory);
}
