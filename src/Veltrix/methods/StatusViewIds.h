#pragma once
// Resource ids of the status views: their form templates, controls, menus,
// commands, pictures and strings.
#include "UiDefs.h"

enum : UINT {
    // form templates
    IDD_FILE_STATUS = 349,

    // controls of the file status form
    IDC_FILE_STATUS_COMBO = 2199,
    IDC_FILE_ITEM_COUNT = 2248,
    IDC_SHOW_REGISTERED = 2286,
    IDC_SHOW_UNREGISTERED = 2288,
    IDC_SHOW_CRITICAL = 2294,
    IDC_SHOW_HIGH = 2296,
    IDC_SHOW_MEDIUM = 2298,
    IDC_SHOW_LOW = 2300,
    IDC_SHOW_IGNORE = 2302,
    IDC_FILE_LIST = 2353,

    // context menus: one row, the background, several rows
    IDR_FILE_STATUS_ROW = 339,
    IDR_FILE_STATUS_BACKGROUND = 337,
    IDR_FILE_STATUS_MULTI = 342,

    // commands
    ID_INSERT_FILE = 32855,
    ID_REGISTER = 32866,
    ID_MARK = 32867,
    ID_UNMARK = 32868,
    ID_UNREGISTER = 32869,
    ID_TOGGLE_MARK = 32870,
    ID_TOGGLE_REGISTRATION = 32871,
    ID_PRIORITY_PLACEHOLDER = 32872,
    ID_SET_PRIORITY_FIRST = 43505,
    ID_SET_PRIORITY_LAST = 44005,

    // pictures
    IDB_FILE_SMALL = 330,        // 16 x 16, the file icon
    IDB_MARK_STRIP = 332,        // four 14 x 14 marks: marked, unmarked, and both selected
    IDB_PRINT_MARK = 334,        // the mark of a printed row
    IDB_FILE_LARGE = 336,        // 45 x 45

    // strings
    IDS_CONFIRM_REGISTER = 61481,
    IDS_CONFIRM_UNREGISTER = 61482,
    IDS_CONFIRM_TOGGLE_REGISTRATION = 61483,
    IDS_METHOD_NOT_DEFINED = 61489,
    IDS_UNKNOWN_STATUS_TYPE = 62601,
    IDS_WRITE_REFUSED = 62602,
};

// True once the file status view's form, menus, texts and pictures are registered.
bool FileStatusResourcesLinked();
