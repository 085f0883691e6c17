#pragma once
// Resource ids of the console: dialog templates, controls and strings.

// Dialog templates.
enum : unsigned {
    IDD_PASSWORD = 109,
    IDD_RENAME_OBJ = 157,
    IDD_OPEN_LOB = 194,
    IDD_NEW_LOB = 196,
};

// Menus, toolbars, icons and pictures.
enum : unsigned {
    IDR_MAINFRAME = 128,        // main menu, toolbar strip and the application icon
    IDB_SPLASH = 103,           // 520 x 317
    IDB_TOOLBAR_STRIP = 30128,  // the main toolbar's pictures, 16 x 16 each
    IDB_ALERT_YELLOW = 266,     // 32 x 32, drawn over the icon of the minimised frame
    IDB_ALERT_RED = 267,
    IDB_ALERT_OWNERSHIP = 268,
    // The six state images, 45 x 45, in the order they load. Apart from the
    // pattern they are overlays: a mark in the top right corner on the key
    // colour, drawn over an object's image.
    IDB_STATE_PATTERN = 185,
    IDB_STATE_YELLOW = 114,       // yellow alert
    IDB_STATE_RED = 113,          // red alert
    IDB_STATE_OWNED = 229,        // an operator owns the object
    IDB_STATE_YELLOW_OWNED = 644,
    IDB_STATE_RED_OWNED = 643,
    IDB_DEFAULT_OBJECT = 311,     // 45 x 45: an object whose own image cannot be had
};

// Commands and status-bar panes.
enum : unsigned {
    ID_OBJ_PROPERTIES = 32772,
    ID_OBJ_DELETE = 32774,
    ID_QUERY = 32785,
    ID_SORT = 32788,
    ID_GOTO = 32789,
    ID_DISCOVER = 32798,
    ID_OPTIONS = 32803,
    ID_FONTS = 32804,
    ID_VIEW_OBJTYPE_NAMES = 32813,
    ID_OBJ_RENAME = 32817,
    ID_SHARED_SCHEDULES = 32830,
    ID_EDIT_OBJTYPES = 32835,
    ID_CALENDARS = 32881,
    ID_FILE_SAVE_WORKSPACE = 32882,
    ID_FILE_SAVE_WORKSPACE_AS = 32918,
    ID_FILE_OPEN_WORKSPACE = 32919,
    ID_FILE_CLOSE_WORKSPACE = 32920,
    ID_FILE_PRINT_SETUP = 57606,
    ID_EDIT_UNDO = 57643,
    ID_INDICATOR_DATE = 134,
    ID_INDICATOR_TIME = 135,
    ID_WINDOW_CLOSE_ALL = 32829,
    ID_VIEW_AUTHORIZATION = 32838,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_MRU_FILE1 = 57616,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
};

// Controls.
enum : int {
    IDC_OPENLOB_OPENAS = 1137,
    IDC_OPENLOB_VIEWS = 1120,
    IDC_NEWLOB_NAME = 1152,
    IDC_OPENLOB_VIEWNAME = 2113,
    IDC_RENAME_FROM = 1919,
    IDC_RENAME_TO = 1920,
    IDC_OBJ_PICTURE = 2031,   // the picture of the dialog's object or object type
    IDC_PASSWORD = 2032,
    IDC_PASSWORD_PROMPT = 2033,
    IDC_USERNAME = 2121,
    IDC_LOGIN_AUTHORITY = 2277,
};

// Strings.
enum : unsigned {
    IDS_CANNOT_CREATE_OBJECT = 61446,
    IDS_CANNOT_FIND_OBJTYPE = 61447,
    IDS_OLE_INIT_FAILED = 100,
    IDS_APP_TITLE = 57344,
    IDS_OBJNAME_EMPTY = 61216,
    IDS_LOGIN_UNKNOWN_FAILURE = 61218,
    IDS_MODEL_INIT_FAILED = 61459,
    IDS_INSUFFICIENT_PRIVILEGE = 61463,
    IDS_LOGIN_INVALID = 61464,
    IDS_LOGIN_FAILURE_STATUS = 61465,
    IDS_WORKSPACE_RESTORED = 61466,
    IDS_BEGIN_INITIALIZATION = 61467,
    IDS_INITIALIZATION_STOPPED = 61468,
    IDS_INIT_APPSERVER_CLIENT = 61469,
    IDS_REQUEST_LOGIN = 61470,
    IDS_LOGGING_ON = 61473,
    IDS_READING_CONFIGURATION = 61475,
    IDS_NO_VIEW_AUTHORIZATION = 61476,
    IDS_CONTACT_ADMINISTRATOR = 61487,
};
