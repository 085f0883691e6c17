/*
 * Makes the window's main graph on first request and searches a graph, then the child graphs below
 * it, for the one holding an object.
 */
#include "NavigationMgr.h"

#include "Digraph.h"

NavigationMgr::NavigationMgr() = default;

NavigationMgr::~NavigationMgr() = default;

Digraph* NavigationMgr::GetGraph()
{
    if (!m_graph) {
        // Called here and not in the constructor, where a derived class's NewGraph would not be
        // reached.
        m_graph.reset(NewGraph());
        if (m_graph) m_graph->m_navigationMgr = this;
    }
    return m_graph.get();
}

Digraph* NavigationMgr::NewGraph() { return new Digraph; }

Digraph* NavigationMgr::Navigate(GraphObject* target, Digraph* graph)
{
    if (!target || !graph) return nullptr;
    if (graph->Contains(target)) return graph;
    for (GraphNode* n : graph->Nodes())
        for (Digraph* child : n->ChildGraphs())
            if (Digraph* found = Navigate(target, child)) return found;
    return nullptr;
}
