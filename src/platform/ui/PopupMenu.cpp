#include "PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <vector>

#include "DispatchGuard.h"
#include "MenuTables.h"

namespace {
PopupMenu::Picker g_picker;

// The entries of top-level popup `index` of a table (a table that is one
// flat list counts as popup 0); null when there is no such popup.
const MenuEntry* PopupEntries(const MenuEntry* e, int index)
{
    if (!e) return nullptr;
    if (e->kind != MenuEntry::Popup) return index == 0 ? e : nullptr;
    int depth = 0, seen = -1;
    for (; e->kind != MenuEntry::End; ++e) {
        if (e->kind == MenuEntry::Popup) {
            if (depth == 0 && ++seen == index) return e + 1;
            ++depth;
        } else if (e->kind == MenuEntry::EndPopup) {
            --depth;
        }
    }
    return nullptr;
}
}  // namespace

void PopupMenu::SetPicker(Picker picker) { g_picker = std::move(picker); }

QAction* PopupMenu::FindItem(QMenu& menu, UINT id)
{
    for (QAction* a : menu.actions()) {
        if (QMenu* sub = a->menu()) {
            if (QAction* found = FindItem(*sub, id)) return found;
        } else if (!a->isSeparator() && MenuTables::CommandId(a) == id) {
            return a;
        }
    }
    return nullptr;
}

UINT PopupMenu::Track(UINT menuId, int popupIndex, QPoint screenPos, CCmdTarget* owner,
                      const std::function<void(QMenu*)>& onShown)
{
    const MenuEntry* entries = PopupEntries(MenuTables::FindMenu(menuId), popupIndex);
    if (!entries) return 0;
    QMenu menu;
    MenuTables::BuildMenu(&menu, entries, owner);
    return Track(menu, menuId, screenPos, owner, onShown);
}

UINT PopupMenu::TrackMenu(QMenu& menu, QPoint screenPos, CCmdTarget* owner, const std::function<void(QMenu*)>& onShown)
{
    return Track(menu, 0, screenPos, owner, onShown);
}

UINT PopupMenu::Track(QMenu& menu, UINT menuId, QPoint screenPos, CCmdTarget* owner,
                      const std::function<void(QMenu*)>& onShown)
{
    if (onShown) onShown(&menu);
    UINT chosen = 0;
    // The operator and the picker see the menu updated by the owner's
    // handlers, also a menu built in code, which has no table behind it.
    DispatchGuard::Run([&] { MenuTables::UpdateMenu(&menu, owner); });
    if (g_picker) {
        const UINT id = g_picker(menu, menuId);
        QAction* a = id ? FindItem(menu, id) : nullptr;
        if (a && a->isEnabled()) {
            chosen = id;
            a->trigger();
        }
    } else if (QAction* a = menu.exec(screenPos)) {
        chosen = MenuTables::CommandId(a);
    }
    if (onShown) onShown(nullptr);
    return chosen;
}
