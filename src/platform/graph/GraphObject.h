#pragma once
// What nodes and edges of a graph have in common: the graph that holds
// them, their own visibility and whether they are selected. A graph owns
// the objects inserted into it and deletes them with itself.
class Digraph;

class GraphObject {
public:
    explicit GraphObject(Digraph* graph) : m_graph(graph) {}
    virtual ~GraphObject();
    GraphObject(const GraphObject&) = delete;
    GraphObject& operator=(const GraphObject&) = delete;

    Digraph* GetGraph() const { return m_graph; }

    // The object's own visibility (hide and show operations of the graph).
    bool IsVisible() const { return m_visible; }
    // Whether the object is drawn: visible, and for a node not folded into
    // another, for an edge both ends drawn.
    virtual bool IsShown() const { return m_visible; }
    bool IsSelected() const { return m_selected; }

    // Copies what the kit keeps of an object: its visibility. Derived kinds
    // add their own parts; the graph and the selection are never copied.
    virtual void Assign(const GraphObject& other);

protected:
    friend class Digraph;

    Digraph* m_graph;
    bool m_inserted = false;  // held by m_graph
    bool m_visible = true;
    bool m_selected = false;
};
