#pragma once
// A directed graph of the kit: it owns its nodes and edges, makes them
// through its factories (NewNode, NewEdge; DigraphT makes a program's own
// classes), and offers what an editor does with them: child graphs of
// nodes, expanding a child graph in place, folding a node with its
// subtree into one folder node, hiding and showing nodes, selection, and
// layouts by style (LayoutStyle; Graphviz does the work).
//
//   DigraphT<MyNode, MyEdge> g;
//   GraphNode* a = g.AddNode(); GraphNode* b = g.AddNode();
//   g.AddEdge(a, b);
//   g.SetLayoutStyle(Digraph::kHierarchical);   // lays the graph out
//
// Every node and edge is deleted with the graph. Windows that show a
// graph listen to it (GraphListener) and drop what it removes.
#include <QRectF>
#include <array>
#include <memory>
#include <vector>

#include "GraphEdge.h"
#include "GraphNode.h"
#include "LayoutSettings.h"
#include "QELString.h"

class GraphListener;
class NavigationMgr;

class Digraph {
public:
    // Layout styles; orthogonal layouts have no library here.
    enum LayoutStyle : int { kCircular = 0, kSymmetric = 1, kOrthogonal = 2, kHierarchical = 3 };
    static constexpr int kLayoutStyles = 4;

    Digraph();
    virtual ~Digraph();
    Digraph(const Digraph&) = delete;
    Digraph& operator=(const Digraph&) = delete;

    const QELString& GetName() const { return m_name; }
    void SetName(const QELString& name) { m_name = name; }

    // ---- factories (what they make belongs to the caller until inserted)
    virtual GraphNode* NewNode();
    virtual GraphEdge* NewEdge();
    // A new graph of this graph's own kind (child graphs of graphs that a
    // navigation manager made come from the manager instead).
    virtual Digraph* NewGraph();

    // ---- nodes and edges
    // A new node from the factory, inserted.
    GraphNode* AddNode();
    // Takes the node over (it must have been made for this graph).
    virtual void InsertNode(GraphNode* node);
    // Deletes the node with its edges and child graphs.
    virtual void RemoveNode(GraphNode* node);
    // A new edge from the factory between two nodes of this graph, with a
    // view from the view factory; null when a node is not of this graph.
    GraphEdge* AddEdge(GraphNode* source, GraphNode* target);
    void RemoveEdge(GraphEdge* edge);
    const std::vector<GraphNode*>& Nodes() const { return m_nodes; }
    const std::vector<GraphEdge*>& Edges() const { return m_edges; }
    bool Contains(const GraphObject* object) const;
    // The graph whose nodes are drawn for this one (itself).
    virtual Digraph* DisplayGraph() { return this; }

    // ---- child graphs
    std::vector<Digraph*> ChildGraphs(const GraphNode* node) const;
    // A new, empty child graph of a node of this graph (null otherwise).
    Digraph* MakeChildGraph(GraphNode* node);
    GraphNode* GetOwnerNode() const { return m_owner; }
    // The nodes that own this graph: none for a top graph, else one.
    std::vector<GraphNode*> OwnerNodes() const;
    Digraph* GetParentGraph() const;
    // Shows the node's first child graph inside the node; FALSE without one.
    bool Expand(GraphNode* node);
    bool Collapse(GraphNode* node);
    bool IsExpanded(const GraphNode* node) const;

    // ---- folding
    // Folds the node and every node it reaches (that is not folded yet)
    // into a new folder node in its place, made by the factory, assigned
    // from the node and given a view of the node's view class. Edges
    // between folded and other nodes are stood in for by edges of the
    // folder. Null for a node of another graph or one folded already.
    GraphNode* Fold(GraphNode* node);
    // Unfolds a folder node: its nodes come back and the folder node is
    // removed. FALSE for any other node.
    bool Unfold(GraphNode* folder);
    bool IsFolded(const GraphNode* node) const;

    // ---- visibility
    void HideAll();
    void HideNodes(const std::vector<GraphNode*>& nodes);
    void ShowNodes(const std::vector<GraphNode*>& nodes);
    // Brings a shown node back to its normal state after ShowNodes.
    virtual void RestoreNode(GraphNode* node);
    // The bounds of the shown nodes and edges (empty when none).
    QRectF ShownBounds() const;

    // ---- selection (ordered)
    const std::vector<GraphObject*>& SelectedObjects() const { return m_selection; }
    void Select(GraphObject* object, bool extend);
    void Deselect(GraphObject* object);
    void ClearSelection();

    // ---- layout
    int GetLayoutStyle() const { return m_layoutStyle; }
    // Chooses the style and lays the graph out in it; FALSE when the style
    // has no layout library (nothing changes then).
    bool SetLayoutStyle(int style);
    static bool HasLayoutLibrary(int style);
    // Whether nodes or edges came, went, were shown or hidden since the
    // last layout.
    bool NeedsLayout() const { return m_needsLayout; }
    void SetNeedsLayout() { m_needsLayout = true; }
    // Lays the shown nodes out in the current style; TRUE when done.
    bool Layout();
    // TRUE while a layout runs.
    bool IsBusy() const { return m_busy; }
    LayoutSettings& GetLayoutSettings(int style);
    // The style's settings go back to their defaults.
    void ApplyLayoutDefaults(int style);
    static LayoutSettings DefaultLayoutSettings(int style);

    // ---- listeners and the navigation manager
    void AddListener(GraphListener* listener);
    void RemoveListener(GraphListener* listener);
    NavigationMgr* GetNavigationMgr() const { return m_navigationMgr; }

private:
    friend class NavigationMgr;

    void InsertEdge(GraphEdge* edge, GraphNode* source, GraphNode* target);
    void Removing(GraphObject* object);
    void PruneSelection();
    // The nodes reachable from the node by its edges, itself first.
    std::vector<GraphNode*> Subtree(GraphNode* node) const;

    QELString m_name;
    std::vector<GraphNode*> m_nodes;  // owned
    std::vector<GraphEdge*> m_edges;  // owned
    std::vector<GraphObject*> m_selection;
    std::vector<GraphListener*> m_listeners;
    GraphNode* m_owner = nullptr;
    NavigationMgr* m_navigationMgr = nullptr;
    int m_layoutStyle = kHierarchical;
    std::array<LayoutSettings, kLayoutStyles> m_settings;
    bool m_needsLayout = true;
    bool m_busy = false;
};
