#pragma once
// The graph view's factories of node and edge views, registered with the
// graph-editor kit when the console starts.
class GraphNode;
class GraphEdge;
class GraphNodeView;
class GraphEdgeView;

// "QELGraphNodeView" gives a QELGraphNodeView for a node of the graph
// view; any other name (or node) goes to the kit's own factory.
GraphNodeView* QELGraphNodeViewFactory(GraphNode& node, const char* viewClass);
// Every edge gets a QELGraphEdgeView.
GraphEdgeView* QELGraphEdgeViewFactory(GraphEdge& edge);
// Registers both with the kit.
void RegisterGraphViewFactories();
