/*
 * Hands the edge to the kit's view and casts it back on request, null for another type.
 */
#include "QELGraphEdgeView.h"

#include "QELGraphEdge.h"

QELGraphEdgeView::QELGraphEdgeView(GraphEdge* edge) : GraphEdgeView(edge) {}

QELGraphEdgeView::~QELGraphEdgeView() = default;

QELGraphEdge* QELGraphEdgeView::GetGraphEdge() const { return dynamic_cast<QELGraphEdge*>(GetEdge()); }
