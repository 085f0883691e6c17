#pragma once
// The settings of one layout style of a graph (distances in graph units,
// which are pixels at zoom factor 1).
struct LayoutSettings {
    double nodeSpacing = 30.0;   // between nodes of one rank (or any two nodes)
    double rankSpacing = 50.0;   // between ranks of a hierarchical layout
    bool leftToRight = false;    // hierarchical: ranks from left to right instead of top down
    double margin = 20.0;        // around the whole drawing
};
