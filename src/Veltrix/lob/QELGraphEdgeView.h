#pragma once
// The view of a graph-view edge: drawn and hit as the kit's edge view does.
#include "GraphEdgeView.h"

class QELGraphEdge;

class QELGraphEdgeView : public GraphEdgeView {
public:
    explicit QELGraphEdgeView(GraphEdge* edge);
    ~QELGraphEdgeView() override;

    // The edge when it is one of the graph view's, else null.
    QELGraphEdge* GetGraphEdge() const;
};
