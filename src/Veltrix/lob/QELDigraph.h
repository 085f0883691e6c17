#pragma once
// The graph of the graph view: its factories make QELGraphNode and
// QELGraphEdge; it keeps an index of its nodes by the ObjID each had when
// it was inserted, and filters the nodes by alert state (red 3, yellow 2,
// green 1; a node of any other state never passes).
#include <unordered_map>

#include "DigraphT.h"
#include "ObjID.h"
#include "QELGraphEdge.h"
#include "QELGraphNode.h"
#include "UiDefs.h"

class QELDigraph : public DigraphT<QELGraphNode, QELGraphEdge> {
public:
    static constexpr size_t kIndexBuckets = 64;

    QELDigraph();
    ~QELDigraph() override;

    // The kit inserts the node; a QELGraphNode then enters the index under
    // its id, replacing an entry of the same id.
    void InsertNode(GraphNode* node) override;
    // The node's index entries go before the kit removes it.
    void RemoveNode(GraphNode* node) override;
    QELGraphNode* FindNode(const ObjID& id) const;

    void SetAlertFilter(bool showRed, bool showYellow, bool showGreen);
    BOOL PassesAlertFilter(const QELGraphNode& node) const;
    // Hides every node, then shows (and restores) those that pass. TRUE.
    BOOL ApplyAlertFilter();
    bool GetShowRed() const { return m_showRed; }
    bool GetShowYellow() const { return m_showYellow; }
    bool GetShowGreen() const { return m_showGreen; }

private:
    std::unordered_map<ObjID, QELGraphNode*> m_index;
    bool m_showRed = true;
    bool m_showYellow = true;
    bool m_showGreen = true;
};
