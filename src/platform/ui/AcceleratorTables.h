#pragma once
// Keyboard accelerators by resource id: a frame loads the table of its
// resource (the main frame's, a document template's) with its window, and
// a key of the table pressed in the frame's window sends the entry's
// command along the frame's command route, as choosing a menu item does
// (see CFrameWnd). The tables live beside the menus whose shortcut texts
// they make true; a menu shows "\tCtrl+O", its table holds {"Ctrl+O", id}.
#include <QKeyCombination>
#include <span>
#include <vector>

#include "UiDefs.h"

struct AccelEntry {
    const char* key;  // one key with its modifiers, as a menu shows it: "Ctrl+O", "Shift+F10"
    UINT id;          // the command
};

// A loaded table: keys and their commands.
class AcceleratorTable {
public:
    AcceleratorTable() = default;
    // Entries whose key text does not name exactly one key are left out.
    explicit AcceleratorTable(std::span<const AccelEntry> entries);

    // The command of a key; 0 when the table has none. Keypad keys count
    // as their main-keyboard twins.
    UINT Find(QKeyCombination key) const;
    bool IsEmpty() const { return m_entries.empty(); }
    size_t GetCount() const { return m_entries.size(); }

    // One key of a key text ("Ctrl+O"); a null combination when the text
    // is empty, unknown or names more than one key.
    static QKeyCombination ParseKey(const char* text);

private:
    std::vector<std::pair<QKeyCombination, UINT>> m_entries;
};

class AcceleratorTables {
public:
    // The table of a resource id; the entries are copied.
    static void RegisterTable(UINT id, std::span<const AccelEntry> entries);
    // The table registered under the id; an empty one when none is.
    static AcceleratorTable Load(UINT id);
    struct Registrar {
        Registrar(UINT id, std::span<const AccelEntry> entries) { RegisterTable(id, entries); }
    };
};
