#pragma once
// A graph whose factories make a program's own node and edge classes (each
// constructed with the graph), on a graph base of the kit, and graphs of
// the same instantiation as child graphs.
//
//   class MyGraph : public DigraphT<MyNode, MyEdge> { ... };
#include "Digraph.h"

template <class Node, class Edge, class Base = Digraph>
class DigraphT : public Base {
public:
    GraphNode* NewNode() override { return new Node(this); }
    GraphEdge* NewEdge() override { return new Edge(this); }
    Digraph* NewGraph() override { return new DigraphT<Node, Edge, Base>; }
};
