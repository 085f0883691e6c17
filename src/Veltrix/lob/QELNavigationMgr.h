#pragma once
// The navigation manager of the graph view: its main graph and the child
// graphs of its nodes are QELDigraph graphs.
#include "NavigationMgrT.h"
#include "QELDigraph.h"

class QELNavigationMgr : public NavigationMgrT<QELDigraph> {};
