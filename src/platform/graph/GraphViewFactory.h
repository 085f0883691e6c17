#pragma once
// The view factories of the kit: the graph asks them for the view of each
// edge it makes and for node views by the name of their class. A program
// registers its own factories once at start-up; a factory that does not
// know a name passes the request on to the kit's own (DefaultNodeView),
// which knows "GraphNodeView" and "PictureTextView".
class GraphNode;
class GraphEdge;
class GraphNodeView;
class GraphEdgeView;

class GraphViewFactory {
public:
    using NodeViewFactory = GraphNodeView* (*)(GraphNode& node, const char* viewClass);
    using EdgeViewFactory = GraphEdgeView* (*)(GraphEdge& edge);

    // Null goes back to the kit's own factory.
    static void RegisterNodeViewFactory(NodeViewFactory factory);
    static void RegisterEdgeViewFactory(EdgeViewFactory factory);
    static NodeViewFactory GetNodeViewFactory();
    static EdgeViewFactory GetEdgeViewFactory();

    // A new view through the registered factory (the caller owns it).
    static GraphNodeView* MakeNodeView(GraphNode& node, const char* viewClass);
    static GraphEdgeView* MakeEdgeView(GraphEdge& edge);

    // The kit's own factories: null for a class name they do not know.
    static GraphNodeView* DefaultNodeView(GraphNode& node, const char* viewClass);
    static GraphEdgeView* DefaultEdgeView(GraphEdge& edge);
};
