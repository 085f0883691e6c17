#pragma once
// Context help: maps of control ids to help topics, and WinHelp's commands
// answered by the help service (HelpService.h): a topic is a page of the
// installed help folder. The help file's name ("veltrix.hlp") is kept for
// what a caller says; there is one installed help.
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
// TRUE when a page was opened; otherwise the operator was told why.
BOOL WinHelp(QWidget* item, const char* helpFile, UINT command, std::uintptr_t data);
// The same for the control ctrlId, told to the operator over parent.
BOOL WinHelpFor(QWidget* parent, int ctrlId, const char* helpFile, UINT command, std::uintptr_t data);

// The help of a control by a class's map (HELP_WM_HELP or HELP_CONTEXTMENU):
// FALSE without doing anything when there is no map or it has no entry list.
BOOL WinHelpByMap(const tagHELPTOPIC_MAP* map, QWidget* parent, int ctrlId, const char* helpFile, UINT command);
