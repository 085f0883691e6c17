#pragma once
// The LOB tree's tools dialogs that need no object, "&Calendars..." and
// "&Discover...": each runs modal without a parent window, and its result is
// not used. Both only show what they hold. The menu offers them only to an
// operator granted "calendars_view" or "discovery_view" (the tools menu
// drops them otherwise).
class CWnd;

void InstallLobToolsCommands(CWnd& view);
