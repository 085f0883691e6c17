#pragma once
// Start and end of the graph-editor kit in a program: Initialize makes the
// layout context (Graphviz with its hierarchical and symmetric/circular
// layout plugins built in); Shutdown frees it. Layouts made before
// Initialize start the context themselves. Both on the GUI thread.
class GraphKit {
public:
    // TRUE when the layout context exists.
    static bool Initialize();
    static void Shutdown();
    static bool IsInitialized();
    // The Graphviz context (GVC_t*), made on first use; null when it
    // cannot be made.
    static void* LayoutContext();
};
