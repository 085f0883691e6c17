#pragma once
// A navigation manager whose graphs are of a program's own class.
#include "NavigationMgr.h"

template <class Graph>
class NavigationMgrT : public NavigationMgr {
public:
    Digraph* NewGraph() override { return new Graph; }
};
