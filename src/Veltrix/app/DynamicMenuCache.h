#pragma once
// The application's cache of server-supplied menus, by object: at most
// `capacity` menus, the least recently used one going first. Menus are
// shared: a view that holds the menu it built keeps it alive after the
// cache has let it go.
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "ObjID.h"
#include "QELString.h"

class DynamicMenu;

class DynamicMenuCache {
public:
    static constexpr size_t kDefaultCapacity = 10;
    explicit DynamicMenuCache(size_t capacity = kDefaultCapacity);

    // The object's menu, now the most recently used; null when not held.
    std::shared_ptr<DynamicMenu> Find(const ObjID& id);
    // Holds the menu as the most recently used; a full cache lets the least
    // recently used one go first.
    void Insert(std::shared_ptr<DynamicMenu> menu);
    size_t GetCount() const { return m_byID.size(); }
    // The text of a held menu's item that runs or shows the method, as the
    // operator reads it ("Echo Name" for "&Echo Name..."); the most recently
    // used menu first; empty when no held menu names the method.
    QELString MethodMenuText(const QELString& method) const;
    void Clear();

private:
    struct IDHash {
        size_t operator()(const ObjID& id) const { return id.hash(); }
    };
    size_t m_capacity;
    std::list<std::shared_ptr<DynamicMenu>> m_useOrder;  // least recently used first
    std::unordered_map<ObjID, std::list<std::shared_ptr<DynamicMenu>>::iterator, IDHash> m_byID;
};
