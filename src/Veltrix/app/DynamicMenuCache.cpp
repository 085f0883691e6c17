/*
 * Keeps menus in a list ordered by use, with a hash map from object id to list position, so that
 * finding a menu and moving it to the end need no scan. List and map must change together, or the
 * map would hold iterators to erased nodes. The text search walks the list from its newest end and
 * leaves the order as it is.
 */
#include "DynamicMenuCache.h"

#include "DynamicMenu.h"
#include "DynamicMenuItem.h"
#include "MethodText.h"

DynamicMenuCache::DynamicMenuCache(size_t capacity) : m_capacity(capacity ? capacity : 1) { m_byID.reserve(64); }

std::shared_ptr<DynamicMenu> DynamicMenuCache::Find(const ObjID& id)
{
    auto it = m_byID.find(id);
    if (it == m_byID.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator stored in the map stays valid.
    m_useOrder.splice(m_useOrder.end(), m_useOrder, it->second);
    return *it->second;
}

void DynamicMenuCache::Insert(std::shared_ptr<DynamicMenu> menu)
{
    if (!menu) return;
    const ObjID id = menu->GetObjID();
    // Dropping the object's earlier menu first frees its place, so a full cache evicts no other
    // menu for a replacement.
    if (auto it = m_byID.find(id); it != m_byID.end()) {
        m_useOrder.erase(it->second);
        m_byID.erase(it);
    }
    while (m_byID.size() >= m_capacity && !m_useOrder.empty()) {
        // The map entry goes first because its key is read from the menu that pop_front releases.
        m_byID.erase(m_useOrder.front()->GetObjID());
        m_useOrder.pop_front();
    }
    m_useOrder.push_back(std::move(menu));
    m_byID[id] = std::prev(m_useOrder.end());
}

void DynamicMenuCache::Clear()
{
    m_byID.clear();
    m_useOrder.clear();
}

QELString DynamicMenuCache::MethodMenuText(const QELString& method) const
{
    if (method.empty()) return QELString();
    constexpr uint32_t kRunsMethod =
        DynamicMenuItem::kMethod | DynamicMenuItem::kMethodView | DynamicMenuItem::kMethodTextView;
    for (auto menu = m_useOrder.rbegin(); menu != m_useOrder.rend(); ++menu)
        for (int i = 0; i < (*menu)->GetItemCount(); ++i) {
            const DynamicMenuItem* item = (*menu)->GetItem(i);
            if (!item || !(item->flags & kRunsMethod) || MethodText::GetMethodName(item->Action()) != method) continue;
            const QELString text = DynamicMenuItem::ShownText(item->Label());
            if (!text.empty()) return text;
        }
    return QELString();
}
