#pragma once
// The menu bar of the object views' documents (the menu of every document
// template's resource): File, Edit, View, Insert, Tools, Window and Help;
// and the accelerators of that resource.
// The object views build the View and Insert popups themselves and prune
// Edit and Tools by the operator's rights when they open.
#include <span>

#include "AcceleratorTables.h"
#include "MenuTables.h"

extern const MenuEntry kObjectViewMenu[];
// The same for the views of method results, which print their rows: File
// offers Print and Print Preview before the print set-up.
const MenuEntry* MethodViewMenu();
// The keys its items show, and Ctrl+F4.
extern const std::span<const AccelEntry> kObjectViewAccelerators;
// Closes the active window (Ctrl+F4, whatever holds the focus in it).
constexpr UINT ID_WINDOW_CLOSE = 32790;
