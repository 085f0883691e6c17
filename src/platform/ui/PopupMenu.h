#pragma once
// A context menu tracked at a point: popup n of a menu table comes up at a
// screen position, its update handlers run on the owner's route first, and
// the item chosen sends its command along that route (as a menu bar item
// would). While it is up, the caller's onShown sees the menu (the views
// record which menu is tracked). Tests install a picker that chooses an
// item (or none) instead of the user.
#include <QPoint>
#include <functional>

#include "UiDefs.h"

class QAction;
class QMenu;
class CCmdTarget;

class PopupMenu {
public:
    // Answers the command id to choose (0: none) for the menu that is up.
    // A menu built by code has menu id 0.
    using Picker = std::function<UINT(QMenu& menu, UINT menuId)>;

    // The command id chosen, 0 when none was (or the menu or popup does not
    // exist). A disabled item is never chosen.
    static UINT Track(UINT menuId, int popupIndex, QPoint screenPos, CCmdTarget* owner,
                      const std::function<void(QMenu*)>& onShown = nullptr);
    // The same for a menu built by code (its items' commands already go to
    // owner); its update handlers run on owner's route.
    static UINT TrackMenu(QMenu& menu, QPoint screenPos, CCmdTarget* owner,
                          const std::function<void(QMenu*)>& onShown = nullptr);
    // The picker stays the caller's; null goes back to the real menu.
    static void SetPicker(Picker picker);
    // The item's action in a menu (searching its popups), or null.
    static QAction* FindItem(QMenu& menu, UINT id);

private:
    static UINT Track(QMenu& menu, UINT menuId, QPoint screenPos, CCmdTarget* owner,
                      const std::function<void(QMenu*)>& onShown);
};
