#pragma once
// An edge of the graph view, from a parent object's node to a child's,
// with the type of the link it stands for ("PHYC" unless made with
// another); the link type is not shown.
#include "GraphEdge.h"
#include "QELString.h"

class QELGraphEdge : public GraphEdge {
public:
    static constexpr const char* kDefaultLinkType = "PHYC";

    // As the graph's edge factory makes it.
    explicit QELGraphEdge(Digraph* graph);
    QELGraphEdge(Digraph* graph, const QELString& linkType);
    ~QELGraphEdge() override;

    const QELString& GetLinkType() const { return m_linkType; }
    // From another QELGraphEdge: the kit's part and the link type. Any
    // other object is ignored.
    void Assign(const GraphObject& other) override;

private:
    QELString m_linkType;
};
