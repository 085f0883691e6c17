#pragma once
// A node of a graph: its text, its view (which draws it and gives its
// size), its centre in graph coordinates, the child graphs made for it,
// the child graph it shows in place while expanded, and, for a folder
// node, the nodes folded into it.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

#include "GraphObject.h"
#include "QELString.h"

class GraphEdge;
class GraphNodeView;

class GraphNode : public GraphObject {
public:
    explicit GraphNode(Digraph* graph);
    ~GraphNode() override;

    // The node's text (the label a view shows).
    const QELString& GetText() const { return m_text; }
    void SetText(const QELString& text) { m_text = text; }

    // The view that draws the node; the node owns it. Setting a view
    // deletes the earlier one.
    GraphNodeView* GetView() const { return m_view.get(); }
    void SetView(GraphNodeView* view);

    QPointF GetCenter() const { return m_center; }
    void SetCenter(const QPointF& center) { m_center = center; }
    // The view's size; while expanded, the frame around the child graph.
    QSizeF GetSize() const;
    QRectF GetBounds() const;

    // A node is shown when visible and not folded into a folder node.
    bool IsShown() const override;
    GraphNode* GetFolder() const { return m_folder; }
    // A folder node stands for the nodes folded into it.
    bool IsFolder() const { return m_isFolder; }
    const std::vector<GraphNode*>& FoldedNodes() const { return m_foldedNodes; }

    // Child graphs, owned by the node, in the order they were made.
    std::vector<Digraph*> ChildGraphs() const;
    Digraph* GetExpandedGraph() const { return m_expanded; }

    // The edges that start and end here (kept by the graph).
    const std::vector<GraphEdge*>& OutEdges() const { return m_out; }
    const std::vector<GraphEdge*>& InEdges() const { return m_in; }

    // The kit's part: text, centre and visibility.
    void Assign(const GraphObject& other) override;

    // Room around an expanded node's child graph, and the height of its title.
    static constexpr double kFrameMargin = 8.0;
    static constexpr double kFrameTitle = 18.0;

private:
    friend class Digraph;

    QELString m_text;
    std::unique_ptr<GraphNodeView> m_view;
    QPointF m_center;
    std::vector<std::unique_ptr<Digraph>> m_childGraphs;
    Digraph* m_expanded = nullptr;
    GraphNode* m_folder = nullptr;        // the folder node this one is folded into
    bool m_isFolder = false;
    std::vector<GraphNode*> m_foldedNodes; // of a folder node
    std::vector<GraphEdge*> m_foldEdges;   // edges made to stand in for the folded ones
    std::vector<GraphEdge*> m_out;
    std::vector<GraphEdge*> m_in;
};
