#pragma once
// Told by a graph about objects leaving it and about its own end, so that
// windows showing it never hold a deleted object.
class Digraph;
class GraphObject;

class GraphListener {
public:
    virtual ~GraphListener() = default;
    // Before the object is deleted.
    virtual void OnObjectRemoved(Digraph& graph, GraphObject* object) = 0;
    // When the graph's destruction begins.
    virtual void OnGraphDestroyed(Digraph& graph) = 0;
};
