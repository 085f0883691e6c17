#pragma once
// Context help: maps of control ids to help topics, and help opened as HTML
// pages. A help file name such as "veltrix.hlp" stands for the folder
// "<help dir>/veltrix/" whose pages are named after their topic id
// ("<topic>.html"; "index.html" for the contents). The help directory is
// $VELTRIX_HELP_DIR, else "share/veltrix/help" beside the program's folder.
// A missing page or folder opens nothing and fails quietly.
#include "QELString.h"
#include "UiDefs.h"

class QWidget;

// One (control id, help topic) pair; a list ends with (0, 0).
struct tagHELPTOPIC_ENTRY {
    DWORD dwCtrlId;
    DWORD dwHelpTopic;
};

// A class's map: the base class's map and this class's entries.
struct tagHELPTOPIC_MAP {
    const tagHELPTOPIC_MAP* pBaseMap;
    const tagHELPTOPIC_ENTRY* lpEntries;
};

// The topic of a control in an entry list; 0 when the list has none.
DWORD HelpTopicFor(const tagHELPTOPIC_ENTRY* entries, DWORD ctrlId);

// HELP_WM_HELP and HELP_CONTEXTMENU: data is the entry list
// (tagHELPTOPIC_ENTRY*), the topic is the one of item's control id.
// HELP_CONTEXT: data is the topic. HELP_FINDER: the contents page.
// TRUE when a page was opened.
BOOL WinHelp(QWidget* item, const char* helpFile, UINT command, std::uintptr_t data);

QELString HelpDirectory();
// The page of a topic (topic 0: the contents page).
QELString HelpTopicPage(const char* helpFile, DWORD topic);
