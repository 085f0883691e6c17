#include "GUITreeItemDictionary.h"

#include <algorithm>

#include "HTREEITEM_DATA.h"
#include "LobLog.h"

GUITreeItemDictionary::~GUITreeItemDictionary() { clear(); }

BOOL GUITreeItemDictionary::insert(const ObjID& id, HTREEITEM item)
{
    if (!item || !m_items.emplace(item, id).second) return FALSE;
    m_objects[id].push_back(item);
    return TRUE;
}

void GUITreeItemDictionary::findItems(const ObjID& id, GUITreeItemIterator& it) const
{
    it.m_items = items(id);
    it.m_next = 0;
}

std::vector<HTREEITEM> GUITreeItemDictionary::items(const ObjID& id) const
{
    auto found = m_objects.find(id);
    return found == m_objects.end() ? std::vector<HTREEITEM>() : found->second;
}

HTREEITEM GUITreeItemDictionary::firstItem(const ObjID& id) const
{
    auto found = m_objects.find(id);
    return found == m_objects.end() || found->second.empty() ? nullptr : found->second.front();
}

size_t GUITreeItemDictionary::itemCount(const ObjID& id) const
{
    auto found = m_objects.find(id);
    return found == m_objects.end() ? 0 : found->second.size();
}

ObjID GUITreeItemDictionary::findObjID(HTREEITEM item) const
{
    auto found = m_items.find(item);
    return found == m_items.end() ? ObjID() : found->second;
}

BOOL GUITreeItemDictionary::remove(HTREEITEM item)
{
    const QELString head = "GUITreeItemDictionary::remove(" + ItemText(item) + ")";
    LobLog(0, __LINE__, [&] { return head; });
    auto found = m_items.find(item);
    if (found == m_items.end()) {
        LobLog(0, __LINE__, [&] { return head + ": No item found"; });
        return FALSE;
    }
    const ObjID id = found->second;
    LobLog(0, __LINE__, [&] { return head + ": Found mapping to object id " + id.asString(); });
    auto entry = m_objects.find(id);
    if (entry != m_objects.end()) {
        std::vector<HTREEITEM>& members = entry->second;
        LobLog(0, __LINE__, [&] {
            QELString text = "removing item from ObjID->GUITreeItem mapping, current contents:";
            for (HTREEITEM m : members) text += "\n    " + ItemText(m);
            return text;
        });
        members.erase(std::find(members.begin(), members.end(), item));
        if (!members.empty()) {
            LobLog(0, __LINE__, [&] {
                return head + ": not removing ObjID->GUITreeItem mapping since it has " +
                       std::to_string(members.size()) + " entrie(s)";
            });
        } else {
            LobLog(0, __LINE__, [] { return QELString("removing ObjID->GUITreeItem mapping since it is empty"); });
            m_objects.erase(entry);
        }
    }
    m_items.erase(found);
    return TRUE;
}

BOOL GUITreeItemDictionary::removeObjID(const ObjID& id)
{
    auto entry = m_objects.find(id);
    if (entry == m_objects.end()) return FALSE;
    for (HTREEITEM item : entry->second) m_items.erase(item);
    m_objects.erase(entry);
    return TRUE;
}

void GUITreeItemDictionary::clear()
{
    if (m_owner) {
        for (const auto& [item, id] : m_items) {
            auto* data = reinterpret_cast<HTREEITEM_DATA*>(m_owner->GetItemData(item));
            m_owner->SetItemData(item, 0);
            delete data;
        }
    }
    m_items.clear();
    m_objects.clear();
}
