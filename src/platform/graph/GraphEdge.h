#pragma once
// An edge of a graph from a source node to a target node of the same
// graph, with its view and the route the last layout gave it.
#include <QPointF>
#include <memory>
#include <vector>

#include "GraphObject.h"

class GraphNode;
class GraphEdgeView;

class GraphEdge : public GraphObject {
public:
    explicit GraphEdge(Digraph* graph);
    ~GraphEdge() override;

    GraphNode* GetSource() const { return m_source; }
    GraphNode* GetTarget() const { return m_target; }

    // The view that draws the edge; the edge owns it.
    GraphEdgeView* GetView() const { return m_view.get(); }
    void SetView(GraphEdgeView* view);

    // Shown when visible and both ends are shown.
    bool IsShown() const override;

    // The route of the last layout: the control points of a cubic Bezier
    // path (1 + 3n points) in graph coordinates, and the arrow's tip. It
    // holds only while both ends stay where the layout put them.
    const std::vector<QPointF>& GetRoute() const { return m_route; }
    QPointF GetRouteTip() const { return m_tip; }
    bool HasRoute() const;
    void SetRoute(std::vector<QPointF> route, const QPointF& tip);
    void ClearRoute() { m_route.clear(); }

    // An edge the graph made to stand in for edges of folded nodes.
    bool IsFoldEdge() const { return m_foldEdge; }

private:
    friend class Digraph;

    GraphNode* m_source = nullptr;
    GraphNode* m_target = nullptr;
    std::unique_ptr<GraphEdgeView> m_view;
    std::vector<QPointF> m_route;
    QPointF m_tip;
    QPointF m_routeFrom; // the ends' centres when the route was made
    QPointF m_routeTo;
    bool m_foldEdge = false;
};
