/*
 * Holds what a graph node shows of its object. The values come from a model object read under the
 * application lock, from a result row, or from another node. Name and label are kept apart, and
 * Rename relies on the label ending in the current name to replace just that part.
 */
#include "QELGraphNode.h"

#include "ObjType.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELVField.h"

namespace {

// The field of a name when it holds a non-null value of the type.
const QELVField* TypedField(const QELAttributeContainer& holder, const char* name, tagQELVARIANT_TYPE type)
{
    // A missing, null or differently typed attribute gives null, so the caller's member keeps the
    // value it had.
    const QELVField* f = holder.findAttribute(name);
    return f && f->type() == type && !f->isNull() ? f : nullptr;
}

}  // namespace

QELGraphNode::QELGraphNode(Digraph* graph) : GraphNode(graph) {}

QELGraphNode::~QELGraphNode() = default;

void QELGraphNode::InitFromObject(const QELLOBObj& obj, BOOL)
{
    // Held to the end, since the object, its type and the class rows are all read below.
    QELLOBAppLock lock;
    m_objID = obj.objID();
    // Attributes are those of the physical object.
    if (const QELVField* f = TypedField(obj, "AlertStateID", QELV_LONG))
        m_alertState = static_cast<unsigned long>(f->asLong());
    if (const QELVField* f = TypedField(obj, "PriorityID", QELV_LONG))
        m_priority = static_cast<unsigned long>(f->asLong());
    if (const QELVField* f = TypedField(obj, "HasOwnershipNote", QELV_BYTE)) m_ownershipNote = f->asByte() != 0;
    m_name = obj.name();

    // A line-of-business entry is labelled with the type of the object it
    // stands for (its own class is the line of business), as the tree shows it.
    const ObjType* type = obj.objType();
    const ObjClassRow* cls = nullptr;
    if (g_theQELAbstractApp) {
        const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
        cls = meta.objClass(m_objID.classNum());
        // When the type's class is unknown, the line-of-business class found above stays in use.
        if (const ObjClassRow* own = cls && cls->cid == "LOB" && type ? meta.objClass(type->asString().c_str()) : nullptr)
            cls = own;
    }
    // Without a class row the label is the bare name, a form Rename also accepts.
    m_label = cls ? cls->label + ": " + m_name : m_name;

    if (type) {
        const char* attr = obj.isInstanceDeleted() ? "LargeDeletedIconName" : "LargeIconName";
        if (const QELVField* icon = type->findAttribute(attr)) m_iconName = icon->asString();
    }
}

void QELGraphNode::SetData(const QELGraphNodeData& record)
{
    m_objID = record.objID;
    m_alertState = record.alertState;
    m_priority = record.priority;
    m_rowValue = record.rowValue;
    m_ownershipNote = record.ownershipNote;
    m_name = record.name;
    m_label = record.label;
    m_iconName = record.iconName;
    m_childMethod = record.childMethod;
    // Parents add up: a second row for the same node with another parent appends to the list,
    // while the other values are overwritten.
    if (!record.parentID.isNull()) AddParentID(record.parentID);
}

void QELGraphNode::CopyFrom(const QELGraphNode& other)
{
    if (&other == this) return;
    m_objID = other.m_objID;
    m_alertState = other.m_alertState;
    m_priority = other.m_priority;
    m_rowValue = other.m_rowValue;
    m_ownershipNote = other.m_ownershipNote;
    m_name = other.m_name;
    m_label = other.m_label;
    m_iconName = other.m_iconName;
    m_childMethod = other.m_childMethod;
    // Replaces the list, unlike SetData, which appends to it.
    m_parents = other.m_parents;
}

void QELGraphNode::Assign(const GraphObject& other)
{
    // The type is checked before the kit's part is copied, so a foreign object leaves the node
    // wholly unchanged.
    const auto* node = dynamic_cast<const QELGraphNode*>(&other);
    if (!node) return;
    GraphNode::Assign(other);
    CopyFrom(*node);
}

void QELGraphNode::AddParentID(const ObjID& id) { m_parents.push_back(id); }

// Compares the label's tail with the old name, so the label must be rebuilt before m_name changes.
// The size test comes first and keeps the later offsets from going below zero.
void QELGraphNode::Rename(const QELString& name)
{
    // A label is "class: name", or the name alone.
    const bool classed = m_label.size() > m_name.size() + 1 &&
                         m_label.compare(m_label.size() - m_name.size(), m_name.size(), m_name) == 0 &&
                         m_label.compare(m_label.size() - m_name.size() - 2, 2, ": ") == 0;
    // Label "Server: web1" with name "web1" has 12 characters; the last 4 match and ": " stands at
    // 6, so the first 8 are kept before the new name.
    m_label = classed ? QELString(m_label.substr(0, m_label.size() - m_name.size()) + name) : name;
    m_name = name;
    SetText(m_label);
}
