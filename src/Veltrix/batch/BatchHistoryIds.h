#pragma once
// Resource ids of the batch history views: their forms and the controls
// they add to those of the batch list views.
#include "UiDefs.h"

enum : UINT {
    IDD_BATCH_CYCLE_HISTORY = 360,
    IDD_BATCH_JOB_HISTORY = 362,

    IDC_HISTORY_MINIMUM = 2352,
    IDC_HISTORY_MAXIMUM = 2353,
    IDC_HISTORY_PERIOD = 2354,
};

// True once the history views' forms are registered.
bool BatchHistoryResourcesLinked();
