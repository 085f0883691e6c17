/*
 * Holds the menu bar and accelerator tables the object views share, and derives the method results
 * menu from the same rows. The base menu is a flat list in which Popup and EndPopup rows bracket
 * nested menus and one End row stops the reader. The derived menu is a copy with two print items
 * added, so a change to the base rows reaches both. The accelerators are tied to the menus only by
 * command id, so a key shown in an item's text has to be changed in both tables.
 */
#include "ObjectViewMenu.h"

#include "CChildFrame.h"
#include "CDocument.h"
#include "ResourceIds.h"

#include <vector>

// Each Popup needs its own EndPopup, even an empty one such as Insert. End must stay last:
// MethodViewMenu walks the rows until it meets it and has no count to stop by.
const MenuEntry kObjectViewMenu[] = {
    {MenuEntry::Popup, 0, "&File"},
    {MenuEntry::Item, ID_FILE_NEW, "&New\tCtrl+N"},
    {MenuEntry::Item, ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {MenuEntry::Item, ID_FILE_CLOSE, "&Close"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_FILE_SAVE_WORKSPACE, "Sa&ve Workspace\tCtrl+W"},
    {MenuEntry::Item, ID_FILE_SAVE_WORKSPACE_AS, "Save Workspace As..."},
    {MenuEntry::Item, ID_FILE_OPEN_WORKSPACE, "Open &Workspace..."},
    {MenuEntry::Item, ID_FILE_CLOSE_WORKSPACE, "Close Wor&kspace"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_FILE_PRINT_SETUP, "Print Set&up..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_FILE_MRU_FILE1, "Recent Workspace"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_APP_EXIT, "E&xit"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&Edit"},
    {MenuEntry::Item, ID_EDIT_UNDO, "&Undo"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_OBJ_DELETE, "&Delete..."},
    {MenuEntry::Item, ID_OBJ_RENAME, "&Rename..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Popup, 0, "&Move Object To"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&Copy Object To"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Item, ID_QUERY, "&Query..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_SORT, "&Sort..."},
    {MenuEntry::Item, ID_GOTO, "&Goto..."},
    {MenuEntry::Item, ID_FONTS, "&Fonts..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_EDIT_OBJTYPES, "Object &Types..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&View"},
    {MenuEntry::Item, ID_VIEW_TOOLBAR, "&Toolbar"},
    {MenuEntry::Item, ID_VIEW_STATUS_BAR, "&Status Bar"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_VIEW_OBJTYPE_NAMES, "&Object Type Names"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&Insert"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&Tools"},
    {MenuEntry::Item, ID_DISCOVER, "&Discover..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_SHARED_SCHEDULES, "&Shared Schedules..."},
    {MenuEntry::Item, ID_CALENDARS, "&Calendars..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_OPTIONS, "&Options..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&Window"},
    {MenuEntry::Item, ID_WINDOW_CASCADE, "&Cascade"},
    {MenuEntry::Item, ID_WINDOW_TILE_HORZ, "&Tile"},
    {MenuEntry::Item, ID_WINDOW_ARRANGE, "&Arrange Icons"},
    {MenuEntry::Item, ID_WINDOW_SPLIT, "&Split"},
    {MenuEntry::Item, ID_WINDOW_CLOSE_ALL, "Close Al&l"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&Help"},
    {MenuEntry::Item, ID_HELP_FINDER, "&Help Topics"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_APP_ABOUT, "&About Quillon..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::End, 0, nullptr},
};

const MenuEntry* MethodViewMenu()
{
    // Built on the first call and kept, so the pointer returned stays valid for the rest of the
    // run and later calls get the same rows.
    static const std::vector<MenuEntry> menu = [] {
        std::vector<MenuEntry> out;
        for (const MenuEntry* e = kObjectViewMenu; e->kind != MenuEntry::End; ++e) {
            // Pushing the two items before the row itself is copied puts them directly above Print
            // Setup, under the separator that follows Close Workspace. They appear only while the
            // base table has this id.
            if (e->kind == MenuEntry::Item && e->id == ID_FILE_PRINT_SETUP) {
                out.push_back({MenuEntry::Item, ID_FILE_PRINT, "&Print...\tCtrl+P"});
                out.push_back({MenuEntry::Item, ID_FILE_PRINT_PREVIEW, "Print P&review"});
            }
            out.push_back(*e);
        }
        // The loop stops at End without copying it, so the copy needs its own.
        out.push_back({MenuEntry::End, 0, nullptr});
        return out;
    }();
    return menu.data();
}

namespace {
// Ctrl+P has no item in the base menu; only the menu from MethodViewMenu shows it.
const AccelEntry s_accelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+W", ID_FILE_SAVE_WORKSPACE},
    {"Ctrl+P", ID_FILE_PRINT},
    // Properties, as the object menus show it ("\tAlt+Enter").
    {"Alt+Return", ID_OBJ_PROPERTIES},
    {"Alt+Enter", ID_OBJ_PROPERTIES},
    // Closes the window whatever holds the focus in it, a web page too.
    {"Ctrl+F4", ID_WINDOW_CLOSE},
};
}  // namespace

// The span takes its length from the array, so a new row needs neither a count nor an end mark.
const std::span<const AccelEntry> kObjectViewAccelerators{s_accelerators};
