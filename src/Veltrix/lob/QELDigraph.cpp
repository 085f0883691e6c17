/*
 * Pairs the kit's graph with a hash index of its nodes, so a node can be found by object id
 * without a walk. InsertNode and RemoveNode keep the two in step, and the index holds plain
 * pointers to nodes it does not own. The alert filter is set first and takes effect at the next
 * ApplyAlertFilter.
 */
#include "QELDigraph.h"

#include <vector>

QELDigraph::QELDigraph() : m_index(kIndexBuckets) {}

QELDigraph::~QELDigraph() { m_index.clear(); }

void QELDigraph::InsertNode(GraphNode* node)
{
    DigraphT::InsertNode(node);
    // The kit goes first, and a node it did not take in stays out of the index.
    if (auto* n = dynamic_cast<QELGraphNode*>(node); n && Contains(n)) m_index[n->GetObjID()] = n;
}

void QELDigraph::RemoveNode(GraphNode* node)
{
    // The index holds a node by the id it had when inserted, which may
    // have changed since: look for the node itself.
    for (auto it = m_index.begin(); it != m_index.end();) {
        if (it->second == node) it = m_index.erase(it);
        else ++it;
    }
    DigraphT::RemoveNode(node);
}

QELGraphNode* QELDigraph::FindNode(const ObjID& id) const
{
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : it->second;
}

void QELDigraph::SetAlertFilter(bool showRed, bool showYellow, bool showGreen)
{
    m_showRed = showRed;
    m_showYellow = showYellow;
    m_showGreen = showGreen;
}

BOOL QELDigraph::PassesAlertFilter(const QELGraphNode& node) const
{
    switch (node.GetAlertState()) {
    case QELGraphNode::kGreen: return m_showGreen;
    case QELGraphNode::kYellow: return m_showYellow;
    case QELGraphNode::kRed: return m_showRed;
    default: return FALSE;
    }
}

BOOL QELDigraph::ApplyAlertFilter()
{
    HideAll();
    std::vector<GraphNode*> passing;
    // With only red shown, a node of state 2 stays hidden.
    for (GraphNode* n : DisplayGraph()->Nodes())
        if (auto* g = dynamic_cast<QELGraphNode*>(n); g && PassesAlertFilter(*g)) passing.push_back(g);
    ShowNodes(passing);
    for (GraphNode* n : passing) RestoreNode(n);
    return TRUE;
}
