#pragma once
// Resource ids of the status views: their form templates, controls, menus,
// commands, pictures and strings (those of the state-list base in
// StateListIds.h).
#include "StateListIds.h"
#include "UiDefs.h"

enum : UINT {
    // form templates
    IDD_FILE_STATUS = 349,
    IDD_DATASET_STATUS = 426,
    IDD_LOGICAL_VOLUME_STATUS = 428,
    IDD_CATALOGUE_STATUS = 429,
    IDD_DATASET_DEPENDENCIES = 436,
    IDD_ADDRESS_SPACES = 626,
    IDD_RECLASSIFY = 633,

    IDD_CICS_STATUS = 335,
    IDD_CICS_TRAN_STATUS = IDD_LOGICAL_VOLUME_STATUS,  // the same form: the state search
    IDD_TRANSACTION_STATUS = 425,
    IDD_AUTO_RES_TYPE_MAP = 634,
    IDD_AUTO_RES_TYPE_MAPPING = 639,

    // controls of the automation resource type map form and mapping dialog
    IDC_MAP_ITEM_COUNT = 2279,
    IDC_MAP_LIST = 2381,
    IDC_MAPPING_ENABLED = 2285,
    IDC_MAPPING_PRIORITY = 2651,
    IDC_MAPPING_TARGET_CLASS = 2355,
    IDC_MAPPING_SMFID = 2679,
    IDC_MAPPING_RESOURCE_TYPE = 2680,
    IDC_MAPPING_OBJECT_NAME = 2681,
    IDC_MAPPING_PARENT = 2279,

    // controls of the transaction status form (its list IDC_STATE_LIST, its
    // aggregates IDC_AGGREGATES, its registration IDC_SHOW_REGISTERED and
    // IDC_SHOW_UNREGISTERED)
    IDC_TRAN_PROGRAM_PATTERN = 2247,
    IDC_TRAN_NAME_PATTERN = 2628,
    IDC_TRAN_CLASS_PATTERN = 2629,
    IDC_TRAN_PRIORITY_FROM = 2630,
    IDC_TRAN_PRIORITY_TO = 2631,
    IDC_TRAN_RED = 2632,
    IDC_TRAN_YELLOW = 2633,
    IDC_TRAN_GREEN = 2634,
    IDC_TRAN_CURRENT_STATES = 2635,
    IDC_TRAN_DESIRED_STATES = 2636,

    // controls of the CICS region status form
    IDC_CICS_CHANGE = 2282,
    IDC_CICS_REGION_COUNT = 2306,
    IDC_CICS_UNAVAILABLE = 2307,
    IDC_CICS_TOTAL_REGISTERED = 2308,
    IDC_CICS_REGION_LIST = 2309,
    IDC_CICS_TOTAL_UNREGISTERED = 2311,

    // controls of the address spaces form and the reclassify dialog
    IDC_AS_NAME_PATTERN = 2279,
    IDC_AS_RESOURCE_TYPE_PATTERN = 2281,
    IDC_AS_SMFID_PATTERN = 2282,
    IDC_AS_STATE_PATTERN = 2283,
    IDC_ADDRESS_SPACE_LIST = 2662,
    IDC_RECLASSIFY_CLASS = 2355,
    IDC_RECLASSIFY_HOST = 2686,

    // controls of the state status forms: StateListIds.h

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
    IDR_STATE_BACKGROUND = 354,
    IDR_DATASET_ROW = 355,
    IDR_LOGICAL_VOLUME_ROW = 442,
    IDR_CATALOGUE_ROW = 443,
    IDR_CICS_STATUS_ROW = 351,
    IDR_CICS_TRAN_ROW = 439,
    IDR_ADDRESS_SPACES_BACKGROUND = 627,
    IDR_ADDRESS_SPACES_ROW = 628,
    IDR_ADDRESS_SPACES_MULTI = 629,
    IDR_AUTO_RES_TYPE_MAP_ROW = 635,
    IDR_AUTO_RES_TYPE_MAP_MULTI = 636,
    IDR_AUTO_RES_TYPE_MAP_BACKGROUND = 637,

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
    ID_VIEW_FILE_STATUS = 32845,
    ID_VIEW_TRANSACTION_STATUS = 32912,
    ID_RECLASSIFY = 40001,
    ID_INSERT_MAPPING = 40005,

    // pictures
    IDB_FILE_SMALL = 330,        // 16 x 16, the file icon
    IDB_PRINT_MARK = 334,        // the mark of a printed row
    IDB_FILE_LARGE = 336,        // 45 x 45
    IDB_DATASET_SMALL = 365,     // 16 x 16
    IDB_DATASET_LARGE = 366,     // 45 x 45

    // strings
    IDS_CONFIRM_REGISTER = 61481,
    IDS_CONFIRM_UNREGISTER = 61482,
    IDS_CONFIRM_TOGGLE_REGISTRATION = 61483,
    IDS_CANNOT_OPEN_FILE_STATUS = 61477,
    IDS_CANNOT_OPEN_TRANSACTIONS = 61509,
    IDS_RECLASSIFY_FAILED = 61579,
    IDS_HOSTS_FAILED = 61585,
    IDS_INVALID_CLASS_NUMBER = 61586,
    IDS_NO_HOST_SYSTEM = 61587,
    IDS_NO_COMPLEX = 61588,
    IDS_NO_HOST_CHOSEN = 62603,
    IDS_UNKNOWN_STATUS_TYPE = 62601,
    IDS_WRITE_REFUSED = 62602,
    IDS_UNREGISTERED = 32957,
    IDS_REGISTERED = 32958,
    IDS_TRANSACTION_TOTAL = 32959,
    IDS_TRANSACTION_STATUS_TITLE = 62710,
    IDS_CANNOT_CREATE_MAPPING = 61582,
    IDS_CANNOT_UPDATE_MAPPING = 61583,
};

// True once the file status view's form, menus, texts and pictures are registered.
bool FileStatusResourcesLinked();
// The same for the views over datasets, catalogues, volumes and dependants.
bool StateStatusResourcesLinked();

// The same for the CICS region status view.
bool CICSStatusResourcesLinked();
// The same for the transaction status view.
bool TransactionStatusResourcesLinked();
// The same for the automation resource type map view and its mapping dialog.
bool AutoResTypeMapResourcesLinked();
// The same for the address spaces view and its reclassify dialog.
bool AddressSpacesResourcesLinked();
