#pragma once
// Resource ids of the console: dialog templates, controls and strings.

// Dialog templates.
enum : unsigned {
    IDD_RENAME_OBJ = 157,
};

// Controls.
enum : int {
    IDC_RENAME_FROM = 1919,
    IDC_RENAME_TO = 1920,
    IDC_OBJ_PICTURE = 2031,   // the picture of the dialog's object or object type
};

// Strings.
enum : unsigned {
    IDS_OBJNAME_EMPTY = 61216,
    IDS_INSUFFICIENT_PRIVILEGE = 61463,
};
