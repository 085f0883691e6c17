#pragma once
// The graph view's resource and command ids: its frame's toolbar and
// dialog bar, its tools, filter, layout and sub-graph commands.
enum : unsigned {
    IDR_GRAPH_TOOLBAR = 608,
    IDB_GRAPH_TOOLBAR = 6080,  // the graph toolbar's pictures, 20 x 20 each
    IDD_GRAPH_BAR = 104,
    IDC_GRAPH_BAR = 1798,
    ID_GRAPH_ZOOM = 32940,
    ID_GRAPH_SELECT = 32941,
    ID_GRAPH_SHOW_RED = 32942,
    ID_GRAPH_SHOW_YELLOW = 32943,
    ID_GRAPH_SHOW_GREEN = 32944,
    ID_GRAPH_TOOLBAR = 32945,
    ID_GRAPH_FOLD = 32946,
    ID_GRAPH_UNFOLD = 32947,
    ID_GRAPH_GOTO_CHILD = 32948,
    ID_GRAPH_COLLAPSE = 32949,
    ID_GRAPH_EXPAND = 32950,
    ID_GRAPH_GOTO_PARENT = 32952,
    ID_GRAPH_LAYOUT_CIRCULAR = 32953,
    ID_GRAPH_LAYOUT_HIERARCHICAL = 32954,
    ID_GRAPH_LAYOUT_ORTHOGONAL = 32955,
    ID_GRAPH_LAYOUT_SYMMETRIC = 32956,
};
