#pragma once
// Lays a graph out with Graphviz: the shown nodes (with their sizes) and
// the shown edges go to a Graphviz graph, the layout engine of the style
// places them, and the node centres and edge routes are read back into the
// graph (graph coordinates: y grows downwards, the drawing starts at the
// settings' margin).
//
// Styles: hierarchical "dot" (edges routed around the nodes), symmetric
// "neato" and circular "circo" (straight edges); orthogonal has no engine. Graphviz is not thread-safe: every use holds
// Mutex().
#include <mutex>

#include "LayoutSettings.h"

class Digraph;

class GraphvizLayout {
public:
    // The engine name of a style, null when it has none.
    static const char* EngineName(int style);
    static bool HasEngine(int style);
    // TRUE when the layout was done (an empty graph is done at once).
    static bool Run(Digraph& graph, int style, const LayoutSettings& settings);
    static std::recursive_mutex& Mutex();
};
