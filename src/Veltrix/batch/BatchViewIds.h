#pragma once
// Resource ids of the batch workload views: their forms, controls, menus,
// commands, pictures and strings.
#include "UiDefs.h"

enum : UINT {
    // form templates
    IDD_BATCH_CYCLE = 346,
    IDD_BATCH_JOB = 348,
    IDD_BATCH_CYCLE_SET = 435,
    IDD_BATCH_JOB_NAVIGATOR = 411,

    // controls
    IDC_BATCH_ITEM_COUNT = 2279,
    IDC_BATCH_CYCLE_LIST = 2349,
    IDC_BATCH_JOB_LIST = 2350,
    IDC_BATCH_JOB_TYPE = 2359,
    IDC_BATCH_HISTORY_SELECTED = 2361,
    IDC_BATCH_HISTORY_ALL = 2362,
    IDC_BATCH_HISTORY_BUTTON = 2320,
    IDC_BATCH_CYCLE_SET_LIST = 2399,
    IDC_BATCH_SCHEDULE_STATUS = 2468,
    IDC_BATCH_TARGET_DATE = 2471,
    IDC_NAVIGATOR_GROUP = 2372,
    IDC_NAVIGATOR_LIST = 2373,

    // context menus: one row, the background, several rows
    IDR_BATCH_CYCLE_ROW = 356,
    IDR_BATCH_JOB_ROW = 357,
    IDR_BATCH_CYCLE_BACKGROUND = 358,
    IDR_BATCH_JOB_BACKGROUND = 359,
    IDR_BATCH_CYCLE_SET_ROW = 457,
    IDR_BATCH_CYCLE_SET_BACKGROUND = 458,
    IDR_BATCH_JOB_MULTI = 459,

    // commands
    ID_INSERT_BATCH_CYCLE = 32875,
    ID_INSERT_KEY_BATCH_JOB = 32876,
    ID_INSERT_NONKEY_BATCH_JOB = 32877,
    ID_BATCH_SCHEDULE_HISTORY = 32878,
    ID_TOGGLE_KEY_JOB = 32879,
    ID_BATCH_JOB_NAVIGATOR = 32880,
    ID_OFFSET_JOB_SCHEDULED_TIMES = 32916,
    ID_INSERT_BATCH_CYCLE_SET = 32915,
    ID_OFFSET_SCHEDULED_TIMES = 32917,

    // pictures
    IDB_KEY_JOB_STRIP = 363,      // two 24 x 16 images: a key job, and selected
    // 412 and 418 are class pictures of the model here (files, Windows hosts)
    IDB_BATCH_CYCLE_LARGE = 3412,  // 45 x 45
    IDB_BATCH_CYCLE_SMALL = 3418,  // 16 x 16

    // strings
    IDS_CANNOT_OPEN_CYCLE_HISTORY = 61488,
    IDS_CANNOT_OPEN_JOB_HISTORY = 61644,
    // the job view's column captions: a caption that begins with "^^^" leaves its column out
    IDS_JOB_COLUMN_ORDER = 63598,  // and the next 23: the columns in their order, but the job type
    IDS_JOB_COLUMN_JOB_TYPE = 63643,
    IDS_BATCH_SUMMARY_TITLE = 61515,
    IDS_OFFSET_TITLE_CYCLES = 61534,
    IDS_OFFSET_TITLE_JOBS = 61533,
};

// True once the batch views' forms, menus, texts and pictures are registered.
bool BatchViewResourcesLinked();
