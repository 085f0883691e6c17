/*
 * Turns flat entry tables into Qt menus, menu bars and toolbars, and routes what the user picks to
 * a command target. Tables are registered by id, looked up, then walked by one recursive function
 * that opens a submenu at each popup entry. Each action it makes carries its command id as a
 * property; choosing the action runs that command on the target, and the update pass reads the
 * same id to refresh the item. Popups also remember where their entries start, so they can be
 * rebuilt later. Tables and targets are held as plain pointers and must outlive the menus using
 * them.
 */
#include "MenuTables.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <map>
#include <mutex>

#include "CCmdTarget.h"
#include "CCmdUI.h"
#include "CWnd.h"
#include "CommandState.h"
#include "DispatchGuard.h"
#include "ImageResources.h"
#include "StringTable.h"

namespace {

// Read back through CommandId, where an action without this property yields 0; 0 therefore means
// "no command".
const char* const kCommandProperty = "qelCommandId";
// The first entry of a popup's items in its table (a const MenuEntry*).
const char* const kEntriesProperty = "qelMenuEntries";

// The map sits behind a function-local static, so a Registrar running during static initialization
// finds it constructed whatever the order of the source files. The mutex guards the map, not the
// tables it points to.
struct MenuRegistry {
    std::mutex mutex;
    std::map<UINT, const MenuEntry*> menus;
    static MenuRegistry& Instance() {
        static MenuRegistry r;
        return r;
    }
};

// A string-table text "Open a file\nOpen" gives "Open a file" here, while BuildToolBar takes
// "Open" from it. Without a newline, find returns npos and substr keeps the whole string.
QString ItemText(const MenuEntry& e) {
    if (e.text) return QString::fromUtf8(e.text);
    QELString s = LoadString(e.id);
    return QString::fromStdString(s.substr(0, s.find('\n')));
}

QAction* MakeAction(QObject* parent, UINT id, const QString& text, CCmdTarget* target) {
    auto* action = new QAction(text, parent);
    action->setProperty(kCommandProperty, id);
    // The action is the connection's context, so the connection ends with it. With a null target,
    // choosing the item runs no command.
    QObject::connect(action, &QAction::triggered, action, [target, id] {
        // The menu or toolbar is still at work when the command returns.
        CWnd::HandlerScope scope;
        if (target) DispatchGuard::Run([&] { CommandState::RunIfEnabled(*target, id); });
    });
    return action;
}

// Adds the entries from e until the matching EndPopup or End; returns the
// position after it.
const MenuEntry* AddEntries(QMenu* menu, const MenuEntry* e, CCmdTarget* target) {
    for (; e->kind != MenuEntry::End; ++e) {
        switch (e->kind) {
        case MenuEntry::Item:
            menu->addAction(MakeAction(menu, e->id, ItemText(*e), target));
            break;
        case MenuEntry::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Popup: {
            QMenu* sub = menu->addMenu(ItemText(*e));
            sub->setProperty(kEntriesProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(e + 1)));
            QObject::connect(sub, &QMenu::aboutToShow, sub,
                             [sub, target] { DispatchGuard::Run([&] { MenuTables::UpdateMenu(sub, target); }); });
            // The result rests on the popup's own EndPopup, and the loop's ++e steps past it. For
            // Popup, Item, EndPopup, End at 0 to 3, the call starts at 1 and returns 2, and the
            // loop goes on at 3.
            e = AddEntries(sub, e + 1, target);
            // A popup closed by End instead of EndPopup ends the whole table; going on would step
            // e beyond the last entry.
            if (e->kind == MenuEntry::End) return e;
            break;
        }
        case MenuEntry::EndPopup:
            return e;
        case MenuEntry::End:
            return e;
        }
    }
    return e;
}

void UpdateActions(const QList<QAction*>& actions, CCmdTarget* target) {
    for (QAction* a : actions) {
        // An item that opens a submenu is skipped because the submenu refreshes its own items when
        // it is about to show.
        if (a->isSeparator() || a->menu()) continue;
        UINT id = MenuTables::CommandId(a);
        if (id == 0) continue;
        CCmdUI ui(id, a);
        ui.DoUpdate(target);
    }
}

}  // namespace

void MenuTables::RegisterMenu(UINT id, const MenuEntry* entries) {
    MenuRegistry& r = MenuRegistry::Instance();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Registering an id again replaces its earlier table.
    r.menus[id] = entries;
}

const MenuEntry* MenuTables::FindMenu(UINT id) {
    MenuRegistry& r = MenuRegistry::Instance();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.menus.find(id);
    return it == r.menus.end() ? nullptr : it->second;
}

void MenuTables::RestorePopup(QMenu* menu, CCmdTarget* target) {
    if (!menu) return;
    auto* entries = reinterpret_cast<const MenuEntry*>(menu->property(kEntriesProperty).value<quintptr>());
    // A menu that was not built from a table has no stored position and is left untouched.
    if (!entries) return;
    // Submenus of the table go with their items; their own connections die with them.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        // Deletion is deferred, so a submenu or action still in use by a running handler survives
        // until control returns to the event loop. Actions owned by another object are only taken
        // out of the menu.
        if (QMenu* sub = a->menu(); sub && sub->parent() == menu) sub->deleteLater();
        if (a->parent() == menu) a->deleteLater();
    }
    // The popup's aboutToShow connection is still in place, so only the items are added again.
    AddEntries(menu, entries, target);
}

QAction* MenuTables::AppendItem(QMenu* menu, UINT id, const QString& text, CCmdTarget* target) {
    if (!menu) return nullptr;
    // The menu becomes the action's parent, so RestorePopup deletes the item along with the
    // table's own.
    QAction* action = MakeAction(menu, id, text, target);
    menu->addAction(action);
    return action;
}

UINT MenuTables::CommandId(const QAction* action) {
    return action ? action->property(kCommandProperty).toUInt() : 0;
}

// The entries may start inside a larger table, just after a Popup entry: adding stops at that
// popup's EndPopup. Call it once per menu, since another call appends the items again and connects
// a second update.
void MenuTables::BuildMenu(QMenu* menu, const MenuEntry* entries, CCmdTarget* target) {
    if (!menu || !entries) return;
    menu->setProperty(kEntriesProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(entries)));
    AddEntries(menu, entries, target);
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [menu, target] { DispatchGuard::Run([&] { UpdateMenu(menu, target); }); });
}

void MenuTables::BuildMenuBar(QMenuBar* bar, const MenuEntry* entries, CCmdTarget* target) {
    if (!bar || !entries) return;
    // At the top level only popups and items count; separators are passed over.
    for (const MenuEntry* e = entries; e->kind != MenuEntry::End; ++e) {
        if (e->kind == MenuEntry::Popup) {
            QMenu* sub = bar->addMenu(ItemText(*e));
            sub->setProperty(kEntriesProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(e + 1)));
            QObject::connect(sub, &QMenu::aboutToShow, sub,
                             [sub, target] { DispatchGuard::Run([&] { UpdateMenu(sub, target); }); });
            e = AddEntries(sub, e + 1, target);
            if (e->kind == MenuEntry::End) break;
        } else if (e->kind == MenuEntry::Item) {
            bar->addAction(MakeAction(bar, e->id, ItemText(*e), target));
        }
    }
}

void MenuTables::BuildToolBar(QToolBar* bar, UINT stripBitmapId, const ToolBarButton* buttons, int count,
                              CCmdTarget* target) {
    if (!bar || !buttons) return;
    QPixmap strip = ImageResources::LoadBitmap(stripBitmapId);
    std::vector<QPixmap> frames = ImageResources::SplitStrip(strip, strip.height());
    for (int i = 0; i < count; ++i) {
        if (buttons[i].id == 0) {
            bar->addSeparator();
            continue;
        }
        QELString s = LoadString(buttons[i].id);
        size_t nl = s.find('\n');
        QString tip = QString::fromStdString(nl == std::string::npos ? s : s.substr(nl + 1));
        QAction* a = MakeAction(bar, buttons[i].id, tip, target);
        a->setToolTip(tip);
        int image = buttons[i].image;
        // An index outside the strip, such as -1, leaves the button without an icon, and its text
        // is the tooltip.
        if (image >= 0 && static_cast<size_t>(image) < frames.size()) a->setIcon(QIcon(frames[static_cast<size_t>(image)]));
        bar->addAction(a);
    }
}

void MenuTables::UpdateMenu(QMenu* menu, CCmdTarget* target) {
    if (menu) UpdateActions(menu->actions(), target);
}

void MenuTables::UpdateToolBar(QToolBar* bar, CCmdTarget* target) {
    if (bar) UpdateActions(bar->actions(), target);
}
