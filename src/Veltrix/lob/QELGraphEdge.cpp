/*
 * Adds a link type to the kit's edge; Assign checks the other object's type first, so a foreign
 * object changes neither part.
 */
#include "QELGraphEdge.h"

QELGraphEdge::QELGraphEdge(Digraph* graph) : GraphEdge(graph), m_linkType(kDefaultLinkType) {}

QELGraphEdge::QELGraphEdge(Digraph* graph, const QELString& linkType) : GraphEdge(graph), m_linkType(linkType) {}

QELGraphEdge::~QELGraphEdge() = default;

void QELGraphEdge::Assign(const GraphObject& other)
{
    const auto* edge = dynamic_cast<const QELGraphEdge*>(&other);
    if (!edge) return;
    GraphEdge::Assign(other);
    m_linkType = edge->m_linkType;
}
