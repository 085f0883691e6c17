/*
 * Translates WinHelp-style commands into a topic number and passes it to HelpService. The data
 * argument changes meaning with the command: an entry list for the two control commands, the topic
 * itself for HELP_CONTEXT.
 */
#include "HelpTopics.h"

#include "CWnd.h"
#include "HelpService.h"
#include "PromptService.h"

DWORD HelpTopicFor(const tagHELPTOPIC_ENTRY* entries, DWORD ctrlId) {
    if (!entries) return 0;
    // Just a pair with both halves 0 ends the list, so (5, 0) does not. The first match wins.
    for (const tagHELPTOPIC_ENTRY* e = entries; e->dwCtrlId != 0 || e->dwHelpTopic != 0; ++e)
        if (e->dwCtrlId == ctrlId) return e->dwHelpTopic;
    return 0;
}

BOOL WinHelp(QWidget* item, const char* helpFile, UINT command, std::uintptr_t data) {
    return WinHelpFor(item, CWnd::ControlId(item), helpFile, command, data);
}

BOOL WinHelpFor(QWidget* parent, int ctrlId, const char* helpFile, UINT command, std::uintptr_t data) {
    HelpRequest request;
    request.helpFile = helpFile ? helpFile : "";
    request.command = command;
    request.ctrlId = ctrlId;
    switch (command) {
    case HELP_WM_HELP:
    case HELP_CONTEXTMENU:
        request.topic = HelpTopicFor(reinterpret_cast<const tagHELPTOPIC_ENTRY*>(data), static_cast<DWORD>(ctrlId));
        break;
    case HELP_CONTEXT:
        request.topic = static_cast<DWORD>(data);
        break;
    default:
        break;
    }
    // Every request is passed on here before any page is looked for, HELP_QUIT included.
    PromptService::ShowHelp(request);
    switch (command) {
    case HELP_QUIT:
        return TRUE;
    case HELP_FINDER:
        return HelpService::ShowTopic(parent, 0);
    default:
        return HelpService::ShowItemTopic(parent, request.topic);
    }
}

// TRUE means that the map had entries to search, not that a page opened. This map's own list is
// searched, not its base map's.
BOOL WinHelpByMap(const tagHELPTOPIC_MAP* map, QWidget* parent, int ctrlId, const char* helpFile, UINT command) {
    if (!map || !map->lpEntries) return FALSE;
    WinHelpFor(parent, ctrlId, helpFile, command, reinterpret_cast<std::uintptr_t>(map->lpEntries));
    return TRUE;
}
