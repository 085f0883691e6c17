/*
 * Builds an object's tree label from its class, name and system name, and keeps the latest one
 * under the object's id for later lookups.
 */
#include "TreeItemLabels.h"

#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"

QELString TreeItemLabels::Make(const QELLOBObj& obj, bool showTypeNames)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    QELString prefix = obj.isInstanceDeleted() ? "Deleted " : "";
    const ObjType* type = obj.objType();
    // With no model, type or class row the class's display name is simply left out.
    if (const ObjClassRow* row = model && type ? model->objClass(type->asString().c_str()) : nullptr)
        prefix += row->label;
    const QELString name = obj.name();
    QELString label = showTypeNames ? QELString(prefix + ": " + name) : (name.empty() ? prefix : name);
    const QELString systemName = obj.systemName();
    if (name != systemName) label += " (" + systemName + ")";
    return label;
}

const QELString& TreeItemLabels::Update(const QELLOBObj& obj, bool showTypeNames)
{
    // unordered_map keeps references to its elements through a rehash, so the returned one holds
    // until Forget or Clear removes the entry.
    QELString& kept = m_labels[obj.objID()];
    kept = Make(obj, showTypeNames);
    return kept;
}

const QELString* TreeItemLabels::Find(const ObjID& id) const
{
    auto found = m_labels.find(id);
    return found == m_labels.end() ? nullptr : &found->second;
}
