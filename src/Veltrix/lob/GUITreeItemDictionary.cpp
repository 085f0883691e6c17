/*
 * Keeps two maps in step: m_items leads from a tree item to its ObjID and data, m_objects from an
 * ObjID to its items. Insertion and removal change both, while lookups use find and so add no
 * entries. Each item owns one reference to its data, and dropData is the way it is given up before
 * the item is erased.
 */
#include "GUITreeItemDictionary.h"

#include <algorithm>

#include "LobLog.h"

// clear() asks m_owner about each item that has data, so the CTreeCtrl must still exist here or
// have been unset with SetOwner(nullptr).
GUITreeItemDictionary::~GUITreeItemDictionary() { clear(); }

BOOL GUITreeItemDictionary::insert(const ObjID& id, HTREEITEM item, HTREEITEM_DATA* data)
{
    // Takes the reference before the checks, so the early return releases it too; null data is
    // simply not released.
    std::unique_ptr<HTREEITEM_DATA, ReleaseData> held(data);
    if (!item || m_items.count(item)) return FALSE;
    m_items.emplace(item, Item{id, std::move(held)});
    m_objects[id].push_back(item);
    return TRUE;
}

void GUITreeItemDictionary::dropData(HTREEITEM handle, Item& item)
{
    if (!item.data) return;
    // The word is cleared only if it still holds this very pointer, so other data set since is
    // left alone. This comes before the release, while the pointer is still valid.
    if (m_owner && m_owner->GetItemData(handle) == reinterpret_cast<LPARAM>(item.data.get()))
        m_owner->SetItemData(handle, 0);
    item.data.reset();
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
    return found == m_items.end() ? ObjID() : found->second.id;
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
    const ObjID id = found->second.id;
    dropData(item, found->second);
    LobLog(0, __LINE__, [&] { return head + ": Found mapping to object id " + id.asString(); });
    auto entry = m_objects.find(id);
    if (entry != m_objects.end()) {
        std::vector<HTREEITEM>& members = entry->second;
        LobLog(0, __LINE__, [&] {
            QELString text = "removing item from ObjID->GUITreeItem mapping, current contents:";
            for (HTREEITEM m : members) text += "\n    " + ItemText(m);
            return text;
        });
        // Erasing keeps the order of the rest: removing B from A, B, C leaves A, C, and firstItem
        // still answers A.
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
    // Erased last, since the steps above still use found.
    m_items.erase(found);
    return TRUE;
}

BOOL GUITreeItemDictionary::removeObjID(const ObjID& id)
{
    auto entry = m_objects.find(id);
    if (entry == m_objects.end()) return FALSE;
    // Walks the entry's own vector without a copy; that works because the loop erases from m_items
    // only, and the entry goes afterwards.
    for (HTREEITEM item : entry->second) {
        auto found = m_items.find(item);
        if (found == m_items.end()) continue;
        dropData(item, found->second);
        m_items.erase(found);
    }
    m_objects.erase(entry);
    return TRUE;
}

void GUITreeItemDictionary::clear()
{
    // The tree's data words are reset while the handles are still known, then both maps are
    // emptied.
    for (auto& [handle, item] : m_items) dropData(handle, item);
    m_items.clear();
    m_objects.clear();
}
