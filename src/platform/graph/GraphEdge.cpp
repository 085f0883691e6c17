/*
 * Keeps an edge's view and route, and decides from its ends whether it is shown and whether the
 * route still fits.
 */
#include "GraphEdge.h"

#include "GraphEdgeView.h"
#include "GraphNode.h"

GraphEdge::GraphEdge(Digraph* graph) : GraphObject(graph) {}

GraphEdge::~GraphEdge() = default;

void GraphEdge::SetView(GraphEdgeView* view) { m_view.reset(view); }

bool GraphEdge::IsShown() const
{
    return m_visible && m_source && m_target && m_source->IsShown() && m_target->IsShown();
}

bool GraphEdge::HasRoute() const
{
    // Four points are the shortest route: a start and one cubic. A moved end disables the route
    // without clearing it.
    return m_route.size() >= 4 && m_source && m_target && m_source->GetCenter() == m_routeFrom &&
           m_target->GetCenter() == m_routeTo;
}

void GraphEdge::SetRoute(std::vector<QPointF> route, const QPointF& tip)
{
    m_route = std::move(route);
    m_tip = tip;
    // The centres are recorded now, so both nodes must already stand where the layout puts them.
    if (m_source) m_routeFrom = m_source->GetCenter();
    if (m_target) m_routeTo = m_target->GetCenter();
}
