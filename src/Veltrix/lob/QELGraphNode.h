#pragma once
// A node of the graph view: the model object it stands for (its ObjID),
// what it shows of it (alert state, ownership note, name, label, icon
// name), the server method of its child graph, and the objects it is a
// child of, from which the view draws edges to it.
//
// A node is filled from a model object (InitFromObject) or from a row of
// the graph method's result (SetData). Its label becomes the kit text when
// its view is made (QELGraphNodeView).
#include <vector>

#include "GraphNode.h"
#include "ObjID.h"
#include "QELGraphNodeData.h"
#include "QELString.h"
#include "UiDefs.h"

class QELLOBObj;

class QELGraphNode : public GraphNode {
public:
    // Alert states.
    enum : unsigned long { kGreen = 1, kYellow = 2, kRed = 3 };

    explicit QELGraphNode(Digraph* graph);
    ~QELGraphNode() override;

    // Fills the node from a model object: its id, alert state, priority and
    // ownership note (when the object has them with their usual types),
    // name, label (class display name, ": ", name) and the large icon name
    // of its type. The flag is not used.
    virtual void InitFromObject(const QELLOBObj& obj, BOOL flag);
    // Takes the values of a result row; a parent id other than the null
    // ObjID is added to the parents.
    virtual void SetData(const QELGraphNodeData& record);
    // Takes every member of another node; the parents become a copy of
    // the other node's.
    virtual void CopyFrom(const QELGraphNode& other);
    // From another QELGraphNode: the kit's part, then CopyFrom. Any other
    // object is ignored.
    void Assign(const GraphObject& other) override;
    virtual void AddParentID(const ObjID& id);
    // The object's new name: the node's name, the name part of its label
    // (after the class text) and the text its view draws.
    void Rename(const QELString& name);

    ObjID GetObjID() const { return m_objID; }
    unsigned long GetAlertState() const { return m_alertState; }
    void SetAlertState(unsigned long state) { m_alertState = state; }
    unsigned long GetPriority() const { return m_priority; }
    long GetRowValue() const { return m_rowValue; }
    bool HasOwnershipNote() const { return m_ownershipNote; }
    const QELString& GetName() const { return m_name; }
    const QELString& GetLabel() const { return m_label; }
    const QELString& GetIconName() const { return m_iconName; }
    const QELString& GetChildMethod() const { return m_childMethod; }
    const std::vector<ObjID>& GetParents() const { return m_parents; }

private:
    ObjID m_objID;
    unsigned long m_alertState = 0;
    unsigned long m_priority = 0;
    long m_rowValue = 0;
    bool m_ownershipNote = false;
    QELString m_name;
    QELString m_label;
    QELString m_iconName;
    QELString m_childMethod;
    std::vector<ObjID> m_parents;
};
