#pragma once
// The server-supplied menu of one object: the items of the server method
// "GetMenuItems" in the server's order, found by command id or by name, and
// the server's menu version. Refresh asks the server with the version held;
// the server sends rows only when it has a newer menu.
//
// A row that cannot be an item (a number column that holds no number, an
// item id outside 0 to 4095, a command another item already has) is left
// out and logged; the other rows make the menu.
#include <memory>
#include <unordered_map>
#include <vector>

#include "DynamicMenuItem.h"
#include "ObjID.h"
#include "QELString.h"
#include "QELXmitRecords.h"

class QELLOBObj;

class DynamicMenu {
public:
    explicit DynamicMenu(const ObjID& id);
    DynamicMenu(const DynamicMenu&) = delete;
    DynamicMenu& operator=(const DynamicMenu&) = delete;

    const ObjID& GetObjID() const { return m_id; }
    long GetVersion() const { return m_version; }

    // Asks the server (raises the model's exceptions); FALSE when the meta
    // data has no "GetMenuItems", the answer is short or holds no rows.
    BOOL Refresh(QELLOBObj* obj);
    // What Refresh does with the server's answer to the version sent.
    BOOL ApplyResult(long sentVersion, const tagMETHOD_PARAMS* result);

    DynamicMenuItem* FindItemByCommand(UINT id) const;
    // The first item in order whose name is the text.
    DynamicMenuItem* FindItemByName(const QELString& name) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    DynamicMenuItem* GetItem(int index) const;
    // FALSE (and the item is dropped) when its command is taken or its id is
    // outside 0 to 4095.
    BOOL AddItem(std::unique_ptr<DynamicMenuItem> item);
    void RemoveAllItems();
    // Forgets the popups of the items (before a new build).
    void ResetPopups();

    // The client version text sent as "ClientVerNo": "R2.5-17-3" gives
    // "002.005.017.003".
    static QELString ClientVersionText(const QELString& fileVersion);

private:
    ObjID m_id;
    long m_version = 0;
    std::unordered_map<UINT, DynamicMenuItem*> m_byCommand;
    std::vector<std::unique_ptr<DynamicMenuItem>> m_items;
};
