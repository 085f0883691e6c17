#pragma once
// Menus and toolbars built from tables. Every item carries its command id;
// choosing it sends the command to the target's route (CCmdTarget), and the
// route's update handlers run before a menu opens (and when a toolbar is
// updated), enabling, checking or renaming the items.
#include "UiDefs.h"

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class CCmdTarget;

struct MenuEntry {
    enum Kind { Item, Separator, Popup, EndPopup, End };
    Kind kind;
    UINT id;            // command id of an item
    const char* text;   // "&Open...\tCtrl+O"; for an item without text, the
                        // string-table text of the id up to its first '\n'
};

// A toolbar button: a command id and the index of its picture in the strip;
// id 0 is a separator.
struct ToolBarButton {
    UINT id;
    int image;
};

class MenuTables {
public:
    // Menus by resource id (a document template's menu, the main frame's).
    static void RegisterMenu(UINT id, const MenuEntry* entries);
    // The entries registered under the id; null when none.
    static const MenuEntry* FindMenu(UINT id);
    struct Registrar {
        Registrar(UINT id, const MenuEntry* entries) { RegisterMenu(id, entries); }
    };

    // Builds items up to the End entry; popups nest.
    static void BuildMenu(QMenu* menu, const MenuEntry* entries, CCmdTarget* target);
    static void BuildMenuBar(QMenuBar* bar, const MenuEntry* entries, CCmdTarget* target);
    // Buttons from a picture strip (square frames of the strip's height); the
    // tooltip of a button is the text after '\n' of its id's string.
    static void BuildToolBar(QToolBar* bar, UINT stripBitmapId, const ToolBarButton* buttons, int count,
                             CCmdTarget* target);
    // Runs the update handlers for the items (menus do this when they open).
    static void UpdateMenu(QMenu* menu, CCmdTarget* target);
    // Gives a popup built from a table its table items again (as they were
    // built), dropping what was added or removed since.
    static void RestorePopup(QMenu* menu, CCmdTarget* target);
    static void UpdateToolBar(QToolBar* bar, CCmdTarget* target);
    static UINT CommandId(const QAction* action);
    // An item added to a menu by code: choosing it sends the command to the target.
    static QAction* AppendItem(QMenu* menu, UINT id, const QString& text, CCmdTarget* target);
};
