#pragma once
// Makes and keeps the graphs of one window: its main graph (made on first
// use through NewGraph) and, through the graphs it made, the child graphs
// of their nodes, which come from NewGraph as well. NavigationMgrT makes a
// program's own graph class.
#include <memory>

class Digraph;
class GraphObject;

class NavigationMgr {
public:
    NavigationMgr();
    virtual ~NavigationMgr();
    NavigationMgr(const NavigationMgr&) = delete;
    NavigationMgr& operator=(const NavigationMgr&) = delete;

    // The main graph, owned by the manager.
    Digraph* GetGraph();
    // A new graph of the manager's kind (the caller owns it).
    virtual Digraph* NewGraph();

    // The graph that holds the object: `graph` or one of the child graphs
    // below its nodes (depth first); null when none does.
    virtual Digraph* Navigate(GraphObject* target, Digraph* graph);

private:
    std::unique_ptr<Digraph> m_graph;
};
